// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ogg Vorbis to 16-bit PCM through libvorbisfile, the decoder SDL_mixer itself uses, opened at
// run time the first time an Ogg clip is decoded: start-up pays nothing for it, and it works
// without an audio device (headless runs, tests), which SDL_mixer's decoding does not.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvora::platform {

struct VorbisPcm {
  int channels = 0;
  int rate = 0;
  /// Interleaved native-endian 16-bit samples.
  std::vector<std::int16_t> samples;
};

/// True when the bytes start as an Ogg stream.
bool LooksLikeOgg(std::span<const std::byte> bytes);
/// Reads the stream's headers only: false, with the reason in `error`, when the bytes are not a
/// Vorbis stream or the library cannot be loaded.
bool ProbeVorbis(std::span<const std::byte> bytes, std::string* error);
/// Decodes the whole stream; false with the reason in `error`.
bool DecodeVorbis(std::span<const std::byte> bytes, VorbisPcm& out, std::string* error);

}  // namespace kelvora::platform
