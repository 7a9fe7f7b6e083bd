// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Encodes samples as a 16-bit PCM WAV file: generated sounds (tools) and test clips.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kelvora::platform {

class WavWriter {
public:
  /// A complete WAV image of interleaved samples in [-1, 1] (values outside are clipped).
  static std::vector<std::byte> Encode(const std::vector<float>& samples, int channels, int sampleRate);
  /// Writes Encode's result to `path`; false (with a log line) when the file cannot be written.
  static bool Write(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
                    int sampleRate);
};

}  // namespace kelvora::platform
