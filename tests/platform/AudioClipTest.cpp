// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/audio/AudioClipCache.h"
#include "platform/base/Log.h"
#include "tests/platform/AudioTestClips.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

float Peak(const AudioClip& clip) {
  int peak = 0;
  for (auto s : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.f;
}

struct Layout {
  int rate;
  int channels;
};

class AudioClipLayoutTest : public ::testing::TestWithParam<Layout> {};

// Whatever the file holds, the clip is stereo at 44.1 kHz with the file's duration and loudness.
TEST_P(AudioClipLayoutTest, DecodesToOneFormatKeepingLengthAndLevel) {
  TempFolder dir;
  const auto [rate, channels] = GetParam();
  auto clip = AudioClip::Load(SineWav(dir, "Acierto", 0.5, rate, channels));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Acierto");
  EXPECT_NEAR(clip->length(), 0.5f, 0.002f);
  EXPECT_EQ(clip->samples().size(), clip->frames() * 2);
  EXPECT_NEAR(Peak(*clip), 0.5f, 0.02f);
  // Both channels carry the sound (mono is spread to the two).
  const auto& s = clip->samples();
  EXPECT_EQ(s[2 * 100], s[2 * 100 + 1]);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AudioClipLayoutTest,
                         ::testing::Values(Layout{44100, 1}, Layout{44100, 2}, Layout{22050, 1}, Layout{48000, 2}));

TEST(AudioClipTest, BadFilesWarnOnceNamingTheFileAndGiveNoClip) {
  TempFolder dir;
  const auto good = kelvora::platform::WavWriter::Encode(kelvora::testing::Sine(0.1, 44100, 1), 1, 44100);
  struct Case {
    std::string file;
    std::vector<std::byte> bytes;  // nothing written when empty
  };
  std::vector<Case> cases = {
      {"missing.wav", {}},
      {"garbage.wav", std::vector<std::byte>(64, std::byte{0x5a})},
      {"truncated.wav", std::vector<std::byte>(good.begin(), good.begin() + 30)},
      {"riffOnly.wav", std::vector<std::byte>(good.begin(), good.begin() + 12)},
  };
  for (const auto& c : cases) {
    const auto path = dir.Path() / c.file;
    if (!c.bytes.empty()) {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::Load(path), nullptr) << c.file;
    const std::string stem = path.stem().string();
    EXPECT_EQ(log.Count(stem), 1) << c.file;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, stem)) << c.file;
  }
}

TEST(AudioClipTest, DecodesFromMemory) {
  const auto bytes = WavWriter::Encode(kelvora::testing::Sine(0.25, 44100, 2), 2, 44100);
  auto clip = AudioClip::FromMemory("Globo", bytes);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Globo");
  EXPECT_EQ(clip->frames(), 11025u);
}

TEST(AudioClipCacheTest, LoadsEachPathOnceAndRemembersFailures) {
  TempFolder dir;
  AudioClipCache cache;
  const auto path = SineWav(dir, "Gong", 0.1);
  auto first = cache.Load(path);
  ASSERT_TRUE(first);
  std::filesystem::remove(path);  // a second decode would now fail
  EXPECT_EQ(cache.Load(dir.Path() / "." / "Gong.wav"), first);

  LogCapture log;
  EXPECT_EQ(cache.Load(dir.Path() / "Nada.wav"), nullptr);
  EXPECT_EQ(cache.Load(dir.Path() / "Nada.wav"), nullptr);
  EXPECT_EQ(log.Count("Nada"), 1);

  cache.Clear();
  EXPECT_EQ(cache.Load(path), nullptr);
  EXPECT_EQ(first->frames(), 4410u);  // still alive for whoever holds it
}

}  // namespace

// Music is read when first played: a long clip loaded, its file then removed and another file
// written in its place, still plays its own sound in full, at any layout.
TEST(AudioClipTest, ALongClipReadWhenFirstUsedKeepsItsOwnSound) {
  for (const Layout l : {Layout{44100, 2}, Layout{22050, 1}}) {
    TempFolder dir;
    const auto path = SineWav(dir, "Tema", 8.0, l.rate, l.channels);
    auto clip = AudioClip::Load(path, "musica/Tema");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "musica/Tema");
    std::filesystem::remove(path);
    SineWav(dir, "Tema", 0.1, 44100, 1);
    EXPECT_NEAR(clip->length(), 8.f, 0.002f) << l.rate;
    EXPECT_NEAR(Peak(*clip), 0.5f, 0.02f) << l.rate;
  }
}
