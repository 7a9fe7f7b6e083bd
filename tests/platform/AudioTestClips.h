// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test sounds, generated on the spot: sine waves written as WAV files into a
// scratch folder (tests/support/TempFolder.h).
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/WavWriter.h"
#include "tests/support/TempFolder.h"

namespace kelvora::testing {

/// `seconds` of a sine at `hz`, amplitude `amplitude`, interleaved over `channels`.
inline std::vector<float> Sine(double seconds, int rate, int channels, double hz = 440, float amplitude = 0.5f) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
  std::vector<float> out;
  out.reserve(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    for (int c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

/// Writes a sine WAV named `name`.wav into `folder` and returns its path.
inline std::filesystem::path SineWav(const TempFolder& folder, const std::string& name, double seconds, int rate = 44100,
                                     int channels = 1) {
  auto p = folder / (name + ".wav");
  EXPECT_TRUE(platform::WavWriter::Write(p, Sine(seconds, rate, channels), channels, rate));
  return p;
}

}  // namespace kelvora::testing
