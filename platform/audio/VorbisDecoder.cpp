// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/VorbisDecoder.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <SDL_endian.h>

#include "platform/base/DynamicLibrary.h"

namespace kelvora::platform {
namespace {

// Decodes Ogg Vorbis held in memory by calling libvorbisfile through this table of function
// pointers. Library fills the table once, Open adds a signature check, and Stream ties an open
// decoder to a Source that Read, Seek and Tell present as a file. ProbeVorbis stops after checking
// the stream's format, while DecodeVorbis goes on to pull PCM until the stream ends. The input
// bytes are borrowed throughout and must outlive the call.
struct Vorbisfile {
  decltype(&ov_open_callbacks) open = nullptr;
  decltype(&ov_info) info = nullptr;
  decltype(&ov_read) read = nullptr;
  decltype(&ov_pcm_total) total = nullptr;
  decltype(&ov_clear) clear = nullptr;
};

constexpr const char* kSoname = "libvorbisfile.so.3";

#ifdef __EMSCRIPTEN__
// The browser build links libvorbisfile (nothing can be loaded at run time there): the loader
// finds its functions in this table.
template <class F>
DynamicLibrary::StaticSymbol Linked(const char* name, F* function) {
  return {name, reinterpret_cast<void*>(function)};
}
// The names must match those Library resolves, or the lookup there fails.
const DynamicLibrary::StaticSymbol kLinked[] = {
    Linked("ov_open_callbacks", &ov_open_callbacks), Linked("ov_info", &ov_info),
    Linked("ov_read", &ov_read),                     Linked("ov_pcm_total", &ov_pcm_total),
    Linked("ov_clear", &ov_clear),
};
#endif

// Loads the library on the first call, with other threads waiting in call_once until it is done.
// The outcome is kept for the life of the process: after a failure, later calls report the same
// text without trying again.
const Vorbisfile* Library(std::string* error) {
  static std::once_flag once;
  static DynamicLibrary library;
  static Vorbisfile functions;
  static bool ok = false;
  static std::string failure;
  std::call_once(once, [] {
#ifdef __EMSCRIPTEN__
    DynamicLibrary::AddStatic(kSoname, kLinked);
#endif
    // Process keeps the code mapped even after the static `library` is destroyed at exit, so the
    // stored function pointers do not dangle.
    library = DynamicLibrary::Open(kSoname, &failure, DynamicLibrary::Lifetime::Process);
    Vorbisfile& f = functions;
    // The chain stops at the first missing function, so `failure` names that one, or holds the
    // reason from Open if loading itself failed.
    ok = library.IsOpen() && library.Resolve(f.open, "ov_open_callbacks", &failure) &&
         library.Resolve(f.info, "ov_info", &failure) && library.Resolve(f.read, "ov_read", &failure) &&
         library.Resolve(f.total, "ov_pcm_total", &failure) && library.Resolve(f.clear, "ov_clear", &failure);
  });
  if (!ok && error) *error = failure;
  return ok ? &functions : nullptr;
}

// The stream read from memory.
struct Source {
  std::span<const std::byte> bytes;
  // Stays between 0 and bytes.size(): Read clamps and Seek refuses anything outside, so the
  // subtraction in Read cannot wrap.
  std::size_t at = 0;
};

// Follows fread: returns whole items, and 0 at the end. With 10 bytes left, a request for 4096
// items of size 1 copies 10 and returns 10.
size_t Read(void* to, size_t size, size_t count, void* source) {
  auto& s = *static_cast<Source*>(source);
  const std::size_t want = size * count;
  const std::size_t n = std::min(want, s.bytes.size() - s.at);
  std::memcpy(to, s.bytes.data() + s.at, n);
  s.at += n;
  return size ? n / size : 0;
}

// Follows fseek: 0 on success, -1 with the position unchanged when the target is outside the data.
// The end itself is allowed, because the decoder seeks there to learn the length. In 100 bytes,
// SEEK_END with -20 lands on 80.
int Seek(void* source, ogg_int64_t offset, int whence) {
  auto& s = *static_cast<Source*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at)
                                                                 : static_cast<ogg_int64_t>(s.bytes.size());
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(s.bytes.size())) return -1;
  s.at = static_cast<std::size_t>(to);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<Source*>(source)->at); }

// An open stream, closed on every way out.
class Stream {
public:
  Stream(const Vorbisfile& lib, std::span<const std::byte> bytes) : lib_(lib), source_{bytes} {
    // No close callback, since the bytes belong to the caller. The library keeps the address of
    // source_, so a Stream must stay where it was built; the deleted copy operations see to that.
    ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    open_ = lib_.open(&source_, &file_, nullptr, 0, callbacks) == 0;
  }
  ~Stream() {
    // Only a successful open leaves decoder state to clear.
    if (open_) lib_.clear(&file_);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  bool open() const { return open_; }
  OggVorbis_File* file() { return &file_; }

private:
  const Vorbisfile& lib_;
  Source source_;
  OggVorbis_File file_{};
  bool open_ = false;
};

// Shared first step of probing and decoding. The library is loaded before the signature is looked
// at, so a missing library is the error reported even for bytes that are not Ogg.
bool Open(std::span<const std::byte> bytes, const Vorbisfile*& lib, std::string* error) {
  lib = Library(error);
  if (!lib) return false;
  if (!LooksLikeOgg(bytes)) {
    if (error) *error = "not an Ogg stream";
    return false;
  }
  return true;
}

}  // namespace

bool LooksLikeOgg(std::span<const std::byte> b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

bool ProbeVorbis(std::span<const std::byte> bytes, std::string* error) {
  const Vorbisfile* lib = nullptr;
  if (!Open(bytes, lib, error)) return false;
  Stream s(*lib, bytes);
  if (!s.open()) {
    if (error) *error = "not a Vorbis stream";
    return false;
  }
  // -1 asks about the current logical stream, which right after opening is the first.
  const vorbis_info* info = lib->info(s.file(), -1);
  if (!info || info->channels < 1 || info->rate <= 0) {
    if (error) *error = "a Vorbis stream without channels";
    return false;
  }
  return true;
}

bool DecodeVorbis(std::span<const std::byte> bytes, VorbisPcm& out, std::string* error) {
  const Vorbisfile* lib = nullptr;
  if (!Open(bytes, lib, error)) return false;
  Stream s(*lib, bytes);
  if (!s.open()) {
    if (error) *error = "not a Vorbis stream";
    return false;
  }
  const vorbis_info* info = lib->info(s.file(), -1);
  if (!info || info->channels < 1 || info->channels > 8 || info->rate <= 0) {
    if (error) *error = "a Vorbis stream without channels";
    return false;
  }
  out.channels = info->channels;
  out.rate = static_cast<int>(info->rate);
  // Emptied here and filled as decoding goes, so a failure further down can leave partial samples
  // in `out`. Callers must go by the return value.
  out.samples.clear();
  // Only a hint to avoid regrowth: 44100 stereo frames reserve 88200 samples. The real length
  // comes from what read delivers, so an unknown total does no harm.
  if (const ogg_int64_t frames = lib->total(s.file(), -1); frames > 0)
    out.samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(out.channels));
  char buffer[16384];
  for (;;) {
    int section = 0;
    // Asks for signed 16-bit samples in the machine's own byte order. A call may return far less
    // than the buffer holds, hence the loop until 0.
    const long got = lib->read(s.file(), buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      if (error) *error = "a damaged Vorbis stream";
      return false;
    }
    const std::size_t at = out.samples.size();
    // `got` counts bytes: 4096 of them add 2048 samples.
    out.samples.resize(at + static_cast<std::size_t>(got) / 2);
    std::memcpy(out.samples.data() + at, buffer, static_cast<std::size_t>(got) / 2 * 2);
  }
  // Drops an incomplete last frame, so that the size divides by the channel count: 7 stereo
  // samples become 6.
  out.samples.resize(out.samples.size() - out.samples.size() % static_cast<std::size_t>(out.channels));
  if (out.samples.empty()) {
    if (error) *error = "a Vorbis stream with no sound";
    return false;
  }
  return true;
}

}  // namespace kelvora::platform

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <fstream>
#include <iterator>

// For the browser checks (tests/web/): the page's JavaScript has sounds decoded here, to compare
// their lengths with the desktop's.
extern "C" {

/// Decodes the Ogg Vorbis file at `path` into info: channels, rate, frames (samples per channel).
/// False when it cannot be read or decoded.
EMSCRIPTEN_KEEPALIVE bool kelvora_probe_ogg(const char* path, int* info) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  kelvora::platform::VorbisPcm pcm;
  // A file that cannot be opened gives an empty string, which fails the signature check in here.
  if (!kelvora::platform::DecodeVorbis(std::as_bytes(std::span(bytes.data(), bytes.size())), pcm, nullptr)) return false;
  info[0] = pcm.channels;
  info[1] = pcm.rate;
  // `info` needs room for three ints; 88200 stereo samples give 44100 frames.
  info[2] = static_cast<int>(pcm.samples.size() / static_cast<std::size_t>(pcm.channels));
  return true;
}

}  // extern "C"
#endif
