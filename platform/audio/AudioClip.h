// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded sound, kept as 16-bit interleaved stereo at 44.1 kHz whatever the file held, so every
// voice mixes the same way and pitch is a plain change of read speed. Clips are immutable and
// shared (the cache, the sources and the mixer thread may all hold one).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace kelvora::platform {

class AudioClip {
public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  /// Decodes a WAV or Ogg Vorbis file (other formats SDL_mixer knows while the audio device is
  /// open); an Ogg clip is decoded when first used. A missing or undecodable file
  /// logs one warning naming it and gives nullptr. The clip's name is the file name without extension.
  static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
  /// Same, with the name to give the clip. A long plain WAV (music) is checked and measured from
  /// its header, kept open, and read only when first used, so loading every theme at start-up
  /// costs little; removing or replacing the file afterwards does not take the sound away.
  static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path, std::string name);
  /// Same from bytes held in memory; `name` names the clip in logs and records.
  static std::shared_ptr<const AudioClip> FromMemory(std::string name, std::span<const std::byte> bytes);
  /// A clip from interleaved stereo samples at kSampleRate (generated sounds, tests). Empty: nullptr.
  static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<std::int16_t> stereo);

  const std::string& name() const { return name_; }
  /// Seconds, at pitch 1.
  float length() const { return static_cast<float>(frames()) / kSampleRate; }
  /// Sample frames (one left and one right sample each).
  std::size_t frames() const { return samples().size() / kChannels; }
  /// Interleaved left/right samples. A WAV clip is converted to them on first use (from any
  /// thread, once), so loading many clips costs little until they are played.
  const std::vector<std::int16_t>& samples() const;

  AudioClip(std::string name, std::vector<std::int16_t> stereo);
  /// A clip whose PCM data (`format`, `channels`, `rate`) is converted when first used.
  AudioClip(std::string name, std::uint16_t format, int channels, int rate, std::vector<std::uint8_t> pcm);
  ~AudioClip();

private:
  struct Pending;
  std::string name_;
  mutable std::once_flag converted_;
  mutable std::unique_ptr<Pending> pending_;
  mutable std::vector<std::int16_t> samples_;
};

}  // namespace kelvora::platform
