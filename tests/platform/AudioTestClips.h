// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test sounds, generated on the spot: sine waves written as WAV files into a per-test folder.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/audio/WavWriter.h"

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

/// A fresh folder for one test's files, removed when the test ends.
class TempDir {
public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = std::filesystem::temp_directory_path() / ("kelvora-audio-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

  /// Writes a sine WAV named `name`.wav and returns its path.
  std::filesystem::path SineWav(const std::string& name, double seconds, int rate = 44100, int channels = 1) const {
    auto p = path_ / (name + ".wav");
    EXPECT_TRUE(platform::WavWriter::Write(p, Sine(seconds, rate, channels), channels, rate));
    return p;
  }

private:
  std::filesystem::path path_;
};

}  // namespace kelvora::testing
