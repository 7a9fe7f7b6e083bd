// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An engine that sounds through the recording backend, a throwaway preferences store, and a
// resource folder of its own where a test writes the clips it needs (sine tones of chosen lengths).
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/BibliotecaSonidos.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/WavWriter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "tests/platform/AudioTestClips.h"
#include "tests/support/TempFolder.h"

namespace kelvora::testing {

class SoundFixture : public ::testing::Test {
protected:
  static constexpr float kFrame = 0.1f;

  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    platform::Resources::ClearRoots();
    platform::Resources::AddRoot(folder_.Path());
    BibliotecaSonidos::Olvidar();
    platform::Random::SeedForTests(7);
    platform::Time::SetTimeScale(1.f);
    auto backend = std::make_unique<platform::NullAudioBackend>();
    null = backend.get();
    engine.AddSystem(std::make_unique<platform::AudioSystem>(std::move(backend)));
  }
  void TearDown() override {
    platform::Time::SetTimeScale(1.f);
    BibliotecaSonidos::Olvidar();
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
    platform::Preferences::Close();
  }

  /// Writes sounds/<name>.wav, a tone of `seconds`, into the resource folder.
  void WriteClip(const std::string& name, double seconds) {
    auto path = folder_ / ("sounds/" + name + ".wav");
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(platform::WavWriter::Write(path, Sine(seconds, 22050, 1), 1, 22050));
  }
  /// An in-memory clip named `name`, `seconds` long.
  static std::shared_ptr<const platform::AudioClip> Tone(const std::string& name, double seconds) {
    std::vector<std::int16_t> stereo(static_cast<std::size_t>(seconds * platform::AudioClip::kSampleRate) * 2, 1000);
    return platform::AudioClip::FromSamples(name, std::move(stereo));
  }

  /// Clips played so far, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& e : null->EventsOf(platform::AudioEvent::Kind::Play)) out.push_back(e.clip);
    return out;
  }
  /// Clips sounding now (looping or not), with their current volume and pitch.
  std::vector<platform::NullAudioBackend::Sounding> Sounding() const { return null->Voices(); }
  /// The voice of `clip` sounding now, if any.
  std::optional<platform::NullAudioBackend::Sounding> Voice(const std::string& clip) const {
    for (const auto& v : null->Voices())
      if (v.clip == clip) return v;
    return std::nullopt;
  }
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Step(kFrame);
  }

  kelvora::testing::TempFolder folder_;
  platform::Engine engine;
  platform::NullAudioBackend* null = nullptr;
};

}  // namespace kelvora::testing
