// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/MixerLibrary.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Converts any PCM layout SDL knows into our one format, the whole buffer at once (SDL's
// streaming resampler keeps back the last few milliseconds). Empty on failure.
std::vector<std::int16_t> Convert(SDL_AudioFormat format, int channels, int rate, const Uint8* data,
                                  std::size_t bytes) {
  // The shortcut needs the system's own byte order, the target rate and one or two channels; other
  // layouts go through SDL below. The division drops a trailing partial frame: 7 bytes of stereo
  // give 1 frame.
  if (format == AUDIO_S16SYS && rate == AudioClip::kSampleRate && (channels == 1 || channels == 2)) {
    // Already our rate: copied (mono doubled to both sides) without SDL's converter, which
    // makes a long clip cost a noticeable part of the start-up.
    const std::size_t frames = bytes / (2 * static_cast<std::size_t>(channels));
    std::vector<std::int16_t> out(frames * AudioClip::kChannels);
    if (channels == 2) {
      std::memcpy(out.data(), data, out.size() * sizeof(std::int16_t));
    } else {
      for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t v;
        // Copied bytewise because data is a byte pointer with no promise of 16-bit alignment.
        std::memcpy(&v, data + i * 2, 2);
        out[2 * i] = out[2 * i + 1] = v;
      }
    }
    return out;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, AudioClip::kChannels,
                        AudioClip::kSampleRate) < 0)
    return {};
  // Bytes in one frame of the source: 16-bit with 6 channels gives 16 / 8 * 6 = 12.
  const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  if (frameBytes == 0) return {};
  // SDL is given whole frames only: with 4-byte frames, 1003 bytes become 1000.
  bytes -= bytes % frameBytes;
  // SDL converts in place, so the buffer must hold the input length times len_mult, the largest
  // size reached during the conversion.
  const auto mult = static_cast<std::size_t>(std::max(cvt.len_mult, 1));
  if (bytes * mult > static_cast<std::size_t>(INT32_MAX)) return {};  // SDL counts bytes in an int
  std::vector<Uint8> buffer(bytes * mult);
  std::memcpy(buffer.data(), data, bytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return {};
  // When no conversion is needed SDL_ConvertAudio is skipped and the buffer still holds the input,
  // so its own length applies instead of len_cvt.
  const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
  std::vector<std::int16_t> out(outBytes / sizeof(std::int16_t));
  std::memcpy(out.data(), buffer.data(), out.size() * sizeof(std::int16_t));
  // Drops an unpaired last sample, so left and right stay in step.
  out.resize(out.size() - out.size() % AudioClip::kChannels);
  return out;
}

// The WAV's PCM data and its layout, unconverted; false when it is not a readable WAV.
bool ReadWav(std::span<const std::byte> bytes, SDL_AudioSpec& wav, std::vector<std::uint8_t>& pcm) {
  // The cast to int relies on FromMemory having refused anything above INT32_MAX bytes.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw, on failure too, so neither path closes it here.
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) return false;
  pcm.assign(buffer, buffer + length);
  SDL_FreeWAV(buffer);
  // A WAV without sample data counts as unreadable.
  return !pcm.empty();
}

// SDL_mixer decodes the other formats (Ogg) only into an open device's format. Without a device
// the library may not even be loaded, and is not loaded for this.
std::vector<std::int16_t> DecodeWithMixer(std::span<const std::byte> bytes) {
  const MixerLibrary* mix = MixerLibrary::Loaded();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // QuerySpec gives 0 while no device is open; otherwise it fills in the format the chunk will be
  // decoded to.
  if (!mix || mix->QuerySpec(&rate, &format, &channels) == 0) return {};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return {};
  Mix_Chunk* chunk = mix->LoadWAV_RW(rw, 1);
  if (!chunk) return {};
  // Converts from the device's format to the clip's. This must come before FreeChunk, which
  // releases abuf.
  auto out = Convert(format, channels, rate, chunk->abuf, chunk->alen);
  mix->FreeChunk(chunk);
  return out;
}

// FromMemory uses this to decide whether the mixer is worth trying and which warning explains a
// failure.
bool MixerOpen() {
  const MixerLibrary* mix = MixerLibrary::Loaded();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  return mix && mix->QuerySpec(&rate, &format, &channels) != 0;
}

bool LooksLikeWav(std::span<const std::byte> b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Offsets count from the start of the file. With 64 bits, the sum of dataOffset and a 32-bit
// dataBytes cannot wrap when Load compares it with the file size.
struct PcmLayout {
  SDL_AudioFormat format = 0;
  int channels = 0, rate = 0;
  std::uint64_t dataOffset = 0, dataBytes = 0;
};

// Assembled byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 in
// hex gives 0xAC44, or 44100.
std::uint32_t Le32(const std::byte* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::byte* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8);
}

// The layout of a plain PCM WAV (8, 16 or 32-bit integers, 32-bit floats) from its first bytes:
// the "fmt " chunk and where the "data" chunk lies. False for anything else (left to SDL).
bool ReadWavHeader(std::span<const std::byte> b, PcmLayout& out) {
  // Walks the chunks from byte 12, after the RIFF header; each has a 4-byte id, a 4-byte size and
  // a body. Only the 8-byte header of "data" has to lie within b, so the first bytes of a long
  // file are enough unless other chunks push it further back.
  if (!LooksLikeWav(b)) return false;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = Le32(b.data() + at + 4);
    const std::byte* body = b.data() + at + 8;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      // Only the first 16 bytes of the body are read, so those must be present in b; a longer body
      // is accepted.
      if (size < 16 || at + 8 + 16 > b.size()) return false;
      const std::uint16_t tag = Le16(body), channels = Le16(body + 2), bits = Le16(body + 14);
      out.rate = static_cast<int>(Le32(body + 4));
      out.channels = channels;
      if (tag == 1 && bits == 8) out.format = AUDIO_U8;
      else if (tag == 1 && bits == 16) out.format = AUDIO_S16LSB;
      else if (tag == 1 && bits == 32) out.format = AUDIO_S32LSB;
      else if (tag == 3 && bits == 32) out.format = AUDIO_F32LSB;
      else return false;
      if (channels < 1 || channels > 8 || out.rate <= 0) return false;
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      // The samples cannot be interpreted without a format, so "fmt " has to come first.
      if (!haveFormat || size == 0) return false;
      out.dataOffset = at + 8;
      out.dataBytes = size;
      return true;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace

// What samples() needs to produce the audio, in one of three forms: PCM bytes in memory, an open
// file with a byte range, or a Vorbis stream. samples() tells them apart by a non-empty vorbis,
// then by fd >= 0, and otherwise uses pcm.
struct AudioClip::Pending {
  // The constructor fills format, channels, rate and pcm by position, so these four must stay
  // first and in this order.
  std::uint16_t format;
  int channels, rate;
  std::vector<std::uint8_t> pcm;
  // A clip read when first used: its open file and where its samples lie.
  int fd = -1;
  std::uint64_t offset = 0, bytes = 0;
  // An Ogg Vorbis clip: the stream, decoded when first used.
  std::vector<std::byte> vorbis;
  // Runs when samples() has finished with the data, or with the clip if it was never used.
  ~Pending() {
    if (fd >= 0) ::close(fd);
  }
};

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
  return Load(path, path.stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string name) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Log::Warning("AudioClip: cannot open '" + path.string() + "'");
    return nullptr;
  }
  struct stat st {};
  // A size of -1 marks a failed fstat: it skips the deferred path and ends in the "cannot read"
  // warning.
  const off_t size = ::fstat(fd, &st) == 0 ? st.st_size : -1;
  // Long clips whose header says plain PCM are read when first used.
  constexpr off_t kLazyFrom = 256 * 1024;
  if (size >= kLazyFrom) {
    std::array<std::byte, 4096> head{};
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    PcmLayout layout;
    // The declared data must fit in the file: an offset of 44 with 1,000,000 bytes needs a size of
    // at least 1,000,044. A truncated file takes the full read below instead.
    if (got > 0 && ReadWavHeader(std::span(head.data(), static_cast<std::size_t>(got)), layout) &&
        layout.dataOffset + layout.dataBytes <= static_cast<std::uint64_t>(size)) {
      SDL_AudioCVT probe;
      // Builds a converter only to learn whether SDL supports the layout, so an unsupported one is
      // found at load time and not on first play.
      if (SDL_BuildAudioCVT(&probe, layout.format, static_cast<Uint8>(layout.channels), layout.rate, AUDIO_S16SYS,
                            kChannels, kSampleRate) >= 0) {
        auto clip = std::make_shared<AudioClip>(std::move(name), layout.format, layout.channels, layout.rate,
                                                std::vector<std::uint8_t>());
        // The descriptor now belongs to Pending, whose destructor closes it; that is why this path
        // returns without calling close.
        clip->pending_->fd = fd;
        clip->pending_->offset = layout.dataOffset;
        clip->pending_->bytes = layout.dataBytes;
        return clip;
      }
    }
  }
  std::vector<std::byte> raw(size > 0 ? static_cast<std::size_t>(size) : 0);
  // A short read counts as failure, while an empty file counts as read and is left for FromMemory
  // to judge.
  const bool read = size >= 0 && (raw.empty() || ::pread(fd, raw.data(), raw.size(), 0) == static_cast<ssize_t>(raw.size()));
  ::close(fd);
  if (!read) {
    Log::Warning("AudioClip: cannot read '" + path.string() + "'");
    return nullptr;
  }
  return FromMemory(std::move(name), raw);
}

std::shared_ptr<const AudioClip> AudioClip::FromMemory(std::string name, std::span<const std::byte> bytes) {
  // SDL takes memory sizes as int, and the casts in ReadWav and DecodeWithMixer depend on this
  // limit.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Warning("AudioClip: '" + name + "' is too large to decode");
    return nullptr;
  }
  if (LooksLikeWav(bytes)) {
    SDL_AudioSpec wav{};
    std::vector<std::uint8_t> pcm;
    SDL_AudioCVT probe;
    // ReadWav must run first, as it fills the layout that the probe tests. The conversion itself
    // waits for samples().
    if (!ReadWav(bytes, wav, pcm) ||
        SDL_BuildAudioCVT(&probe, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, kChannels, kSampleRate) < 0) {
      Log::Warning("AudioClip: cannot decode '" + name + "': " + SDL_GetError());
      return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(name), wav.format, wav.channels, wav.freq, std::move(pcm));
  }
  if (LooksLikeOgg(bytes)) {
    std::string why;
    if (ProbeVorbis(bytes, &why)) {
      auto clip = std::make_shared<AudioClip>(std::move(name), std::uint16_t{0}, 0, 0, std::vector<std::uint8_t>());
      // The stream is copied because the caller's bytes may not outlive this call; Load passes a
      // local buffer. The zero format, channels and rate are not used for such a clip.
      clip->pending_->vorbis.assign(bytes.begin(), bytes.end());
      return clip;
    }
    // An Ogg stream the Vorbis probe refuses may hold another codec, so with a device open it
    // still gets a try through SDL_mixer.
    if (!MixerOpen()) {
      Log::Warning("AudioClip: cannot decode '" + name + "': " + why);
      return nullptr;
    }
  }
  std::vector<std::int16_t> samples = DecodeWithMixer(bytes);
  if (samples.empty() && !MixerOpen()) {
    Log::Warning("AudioClip: '" + name + "' is not a WAV file, and other formats decode only with an audio device");
    return nullptr;
  }
  if (samples.empty()) {
    Log::Warning("AudioClip: cannot decode '" + name + "': " + SDL_GetError());
    return nullptr;
  }
  // These samples are already in the final format, so the clip has no Pending and samples()
  // returns them directly.
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}


AudioClip::AudioClip(std::string name, std::uint16_t format, int channels, int rate, std::vector<std::uint8_t> pcm)
    : name_(std::move(name)), pending_(new Pending{format, channels, rate, std::move(pcm)}) {}

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> stereo)
    : name_(std::move(name)), samples_(std::move(stereo)) {}

// Defined here because destroying the unique_ptr needs the complete Pending type, which the header
// only declares.
AudioClip::~AudioClip() = default;

const std::vector<std::int16_t>& AudioClip::samples() const {
  // Concurrent callers wait until the first one finishes, so none sees half-filled samples. A
  // failed conversion also counts as done: it is logged once, not retried, and the clip stays
  // empty with length 0.
  std::call_once(converted_, [this] {
    if (!pending_) return;
    if (!pending_->vorbis.empty()) {
      VorbisPcm pcm;
      std::string why;
      if (DecodeVorbis(pending_->vorbis, pcm, &why))
        samples_ = Convert(AUDIO_S16SYS, pcm.channels, pcm.rate, reinterpret_cast<const Uint8*>(pcm.samples.data()),
                           pcm.samples.size() * sizeof(std::int16_t));
      // An empty reason means decoding reported no error but gave no samples.
      if (samples_.empty()) Log::Warning("AudioClip: cannot decode '" + name_ + "': " + (why.empty() ? "no sound" : why));
      pending_.reset();
      return;
    }
    if (pending_->fd >= 0) {
      pending_->pcm.resize(static_cast<std::size_t>(pending_->bytes));
      // Reads at an absolute offset, so the descriptor's file position plays no part.
      if (::pread(pending_->fd, pending_->pcm.data(), pending_->pcm.size(), static_cast<off_t>(pending_->offset)) !=
          static_cast<ssize_t>(pending_->pcm.size())) {
        Log::Warning("AudioClip: cannot read '" + name_ + "'");
        // Closes the file as well; samples_ stays empty.
        pending_.reset();
        return;
      }
    }
    samples_ = Convert(pending_->format, pending_->channels, pending_->rate, pending_->pcm.data(), pending_->pcm.size());
    if (samples_.empty()) Log::Warning("AudioClip: cannot convert '" + name_ + "'");
    // Frees the source bytes and closes any file, since samples_ now holds its own converted copy.
    pending_.reset();
  });
  return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> stereo) {
  // Trimmed before the empty test: 5 samples become 4, and a single one becomes none and gives
  // nullptr.
  stereo.resize(stereo.size() - stereo.size() % kChannels);
  if (stereo.empty()) return nullptr;
  return std::make_shared<const AudioClip>(std::move(name), std::move(stereo));
}

}  // namespace kelvora::platform
