// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvora::platform;

namespace {

// A clip whose left sample at frame i is i (so each output frame tells where it was read from)
// and whose right sample is -i.
std::shared_ptr<const AudioClip> Ramp(std::size_t frames) {
  std::vector<std::int16_t> s;
  for (std::size_t i = 0; i < frames; ++i) {
    s.push_back(static_cast<std::int16_t>(i));
    s.push_back(static_cast<std::int16_t>(-static_cast<int>(i)));
  }
  return AudioClip::FromSamples("ramp", std::move(s));
}

std::shared_ptr<const AudioClip> Constant(std::size_t frames, std::int16_t value) {
  return AudioClip::FromSamples("constant", std::vector<std::int16_t>(frames * 2, value));
}

struct PitchCase {
  double pitch;
  std::size_t expectedFrames;
};

class ResampleTest : public ::testing::TestWithParam<PitchCase> {};

// Pitch 2 plays the clip in half the time, 0.5 in twice the time, reading the right frames.
TEST_P(ResampleTest, DurationScalesInverselyWithPitch) {
  // The 1e-6 tolerance demands interpolation: at pitch 0.5, output frame 97 falls on clip frame
  // 48.5, and rounding to a whole frame would miss by about 1.5e-5. The buffer holds 4000 frames,
  // twice the longest result, so the zeros left after the end can be checked too.
  const auto [pitch, expected] = GetParam();
  auto clip = Ramp(1000);
  std::vector<float> out(2 * 4000, 0.f);
  double position = 0;
  const std::size_t written = AudioMixer::Resample(clip->samples(), position, pitch, false, 1.f, 1.f, out);
  EXPECT_EQ(written, expected);
  for (std::size_t n = 0; n < written; n += 97) {
    const double source = static_cast<double>(n) * pitch;  // clip frame read for output frame n
    const double expectLeft = std::min(source, 999.0) / 32768.0;
    EXPECT_NEAR(out[2 * n], expectLeft, 1e-6) << "frame " << n;
    EXPECT_NEAR(out[2 * n + 1], -expectLeft, 1e-6) << "frame " << n;
  }
  for (std::size_t n = written; n < 4000; ++n) ASSERT_EQ(out[2 * n], 0.f) << "frame " << n;
}

// Counts are 1000 / pitch rounded up: at pitch 3 the reads are 0, 3, ... 999, which makes 334.
INSTANTIATE_TEST_SUITE_P(Pitches, ResampleTest,
                         ::testing::Values(PitchCase{1.0, 1000}, PitchCase{2.0, 500}, PitchCase{0.5, 2000},
                                           PitchCase{3.0, 334}, PitchCase{1.5, 667}));

TEST(AudioMixerTest, LoopingWrapsAroundAndFillsTheBuffer) {
  auto clip = Ramp(100);
  std::vector<float> out(2 * 250, 0.f);
  // The clip is crossed twice and a half, so output frame 249 reads clip frame 49. The position is
  // left at 50, inside the clip, ready for a following call to carry on from there.
  double position = 0;
  EXPECT_EQ(AudioMixer::Resample(clip->samples(), position, 1.0, true, 1.f, 1.f, out), 250u);
  EXPECT_NEAR(out[2 * 100], 0.f, 1e-7);  // back at the start
  EXPECT_NEAR(out[2 * 249], 49.f / 32768.f, 1e-7);
  EXPECT_NEAR(position, 50.0, 1e-9);
}

TEST(AudioMixerTest, MixAddsVoicesScaledByVolumeAndClips) {
  AudioMixer mixer;
  auto quarter = Constant(100, 8192);  // 0.25
  const VoiceId a = mixer.Add(quarter, 1.f, 1.f, true);
  const VoiceId b = mixer.Add(quarter, 0.5f, 1.f, true);
  // Prefilled with 99 so the test fails if Mix adds to old contents instead of replacing them. The
  // expected sum is 0.25 * 1 + 0.25 * 0.5 = 0.375.
  std::vector<float> out(2 * 16, 99.f);
  mixer.Mix(out);
  EXPECT_NEAR(out[0], 0.375f, 1e-6);

  mixer.SetPaused(b, true);
  mixer.Mix(out);
  EXPECT_NEAR(out[0], 0.25f, 1e-6);

  // Two voices at about 0.92 each plus the 0.25 one sum to roughly 2.08, well past full scale.
  auto loud = Constant(100, 30000);
  mixer.Add(loud, 1.f, 1.f, true);
  mixer.Add(loud, 1.f, 1.f, true);
  mixer.Mix(out);
  for (float s : out) EXPECT_LE(std::abs(s), 1.f);

  mixer.Remove(a);
  EXPECT_FALSE(mixer.IsActive(a));
  EXPECT_TRUE(mixer.IsActive(b));
}

// A volume change while playing fades over one buffer instead of jumping (no click).
TEST(AudioMixerTest, VolumeChangeRampsAcrossOneBuffer) {
  AudioMixer mixer;
  const VoiceId v = mixer.Add(Constant(10000, 16384), 1.f, 1.f, true);
  std::vector<float> out(2 * 100);
  // This buffer plays at full volume first, giving the later change a level to fade from.
  mixer.Mix(out);
  mixer.SetParams(v, 0.f, 1.f, true);
  mixer.Mix(out);
  EXPECT_NEAR(out[0], 0.5f, 1e-6);
  EXPECT_NEAR(out[2 * 50], 0.25f, 1e-2);
  EXPECT_LT(out[2 * 99], 0.01f);
  mixer.Mix(out);
  EXPECT_EQ(out[0], 0.f);
}

TEST(AudioMixerTest, NonLoopingVoiceEndsWhenItsClipRunsOutAtItsPitch) {
  AudioMixer mixer;
  const VoiceId v = mixer.Add(Constant(1000, 1000), 1.f, 2.f, false);
  std::vector<float> out(2 * 256);
  int buffers = 0;
  // The bound of 100 keeps a voice that fails to end from hanging the test.
  while (mixer.IsActive(v) && buffers < 100) {
    mixer.Mix(out);
    ++buffers;
  }
  EXPECT_EQ(buffers, 2);  // 500 output frames: one full buffer and part of the second
  // The first buffer takes 256 of the 500 frames, leaving 244 for the second: index 243 is the
  // last one heard.
  EXPECT_EQ(out[2 * 243], 1000.f / 32768.f);
  EXPECT_EQ(out[2 * 244], 0.f);
  auto ended = mixer.TakeEnded();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].id, v);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixerTest, AdvanceMovesPositionsByRealTimeTimesPitch) {
  AudioMixer mixer;
  auto second = Constant(44100, 1);
  const VoiceId slow = mixer.Add(second, 1.f, 1.f, false);
  const VoiceId fast = mixer.Add(second, 1.f, 2.f, false);
  const VoiceId looped = mixer.Add(second, 1.f, 3.f, true);
  for (int i = 0; i < 5; ++i) mixer.Advance(0.1f);
  EXPECT_NEAR(mixer.Position(slow), 0.5, 1e-6);
  EXPECT_FALSE(mixer.IsActive(fast));
  EXPECT_TRUE(mixer.IsActive(slow));
  EXPECT_NEAR(mixer.Position(looped), 0.5, 1e-4);  // 1.5 s of clip, wrapped
  for (int i = 0; i < 5; ++i) mixer.Advance(0.1f);
  EXPECT_FALSE(mixer.IsActive(slow));
  EXPECT_TRUE(mixer.IsActive(looped));
  // Ended voices wait until they are taken, so the fast one from the first half second is reported
  // together with the slow one.
  EXPECT_EQ(mixer.TakeEnded().size(), 2u);
}

double Db(double ratio) { return 20.0 * std::log10(ratio); }

// Music under a second of speech, mixed in device-sized buffers: the music's level in the output
// drops at least 10 dB while the speech sounds, is back 0.3 s after it, and never jumps between
// two samples more than the steady tune does (a click would).
TEST(AudioMixerTest, SpeechLowersTheMusicAndItComesBackSmoothly) {
  constexpr int kRate = 48000;
  constexpr std::size_t kBuffer = 512;
  AudioMixer mixer(kRate);
  std::vector<std::int16_t> tune;
  for (int i = 0; i < AudioClip::kSampleRate; ++i) {
    const auto s = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 441.0 * i / AudioClip::kSampleRate));
    tune.insert(tune.end(), {s, s});
  }
  mixer.Add(AudioClip::FromSamples("tune", std::move(tune)), 1.f, 1.f, true, AudioBus::Music);
  // Silent words: whatever the output holds is the music.
  auto words = Constant(AudioClip::kSampleRate, 0);

  std::vector<float> out(2 * kBuffer);
  std::vector<float> left;
  const auto mixFor = [&](double seconds) {
    for (int b = 0; b < static_cast<int>(seconds * kRate / kBuffer); ++b) {
      mixer.Mix(out);
      for (std::size_t n = 0; n < kBuffer; ++n) left.push_back(out[2 * n]);
    }
  };
  const auto rms = [&](double from, double to) {
    double sum = 0;
    const auto a = static_cast<std::size_t>(from * kRate), b = static_cast<std::size_t>(to * kRate);
    for (std::size_t i = a; i < b; ++i) sum += double(left[i]) * left[i];
    return std::sqrt(sum / double(b - a));
  };

  mixFor(0.5);
  const double start = double(left.size()) / kRate;
  const VoiceId speech = mixer.Add(words, 1.f, 1.f, false, AudioBus::Speech);
  while (mixer.IsActive(speech)) mixFor(double(kBuffer) / kRate);
  const double end = double(left.size()) / kRate;
  mixFor(0.6);

  const double before = rms(0.2, 0.5);
  EXPECT_LE(Db(rms(start + 0.05, end) / before), -10.0);
  EXPECT_NEAR(Db(rms(end + 0.3, end + 0.6) / before), 0.0, 0.1);

  const auto firstSpoken = static_cast<std::size_t>(start * kRate);
  float steadyJump = 0, jump = 0;
  for (std::size_t i = 1; i < left.size(); ++i) {
    float& biggest = i < firstSpoken ? steadyJump : jump;
    biggest = std::max(biggest, std::abs(left[i] - left[i - 1]));
  }
  EXPECT_LE(jump, steadyJump * 1.05f);
}

// The recording backend's clock moves the same level; paused speech and effects lower nothing.
TEST(AudioMixerTest, AdvanceLowersMusicOnlyWhileSpeechSounds) {
  AudioMixer mixer;
  const VoiceId music = mixer.Add(Constant(44100, 1000), 0.8f, 1.f, true, AudioBus::Music);
  mixer.Add(Constant(44100, 1000), 1.f, 1.f, true, AudioBus::Effects);
  mixer.Advance(0.1);
  EXPECT_FLOAT_EQ(mixer.Gain(music), 0.8f);
  const VoiceId speech = mixer.Add(Constant(44100 / 2, 1000), 1.f, 1.f, false, AudioBus::Speech);
  mixer.Advance(0.1);
  EXPECT_LE(Db(mixer.Gain(music) / 0.8), -10.0);
  EXPECT_FLOAT_EQ(mixer.Gain(speech), 1.f);
  mixer.SetPaused(speech, true);
  mixer.Advance(0.3);
  EXPECT_FLOAT_EQ(mixer.Gain(music), 0.8f);
  mixer.SetPaused(speech, false);
  mixer.Advance(0.5);  // runs out
  mixer.Advance(0.3);
  EXPECT_FLOAT_EQ(mixer.Gain(music), 0.8f);
}

TEST(AudioMixerTest, RejectsMissingClipsAndClampsParameters) {
  AudioMixer mixer;
  // Id 0 stands for no voice.
  EXPECT_EQ(mixer.Add(nullptr, 1.f, 1.f, false), 0u);
  const VoiceId v = mixer.Add(Constant(44100, 1), 7.f, NAN, false);
  mixer.Advance(0.5);
  EXPECT_NEAR(mixer.Position(v), 0.5, 1e-6);  // a bad pitch plays at 1
  mixer.SetParams(v, 1.f, 100.f, false);
  mixer.Advance(0.1);
  EXPECT_NEAR(mixer.Position(v), 0.5 + 0.1 * AudioMixer::kMaxPitch, 1e-6);
}

}  // namespace
