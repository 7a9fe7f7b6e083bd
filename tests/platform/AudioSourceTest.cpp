// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "tests/platform/AudioTestClips.h"

using namespace kelvora::platform;
using Kind = AudioEvent::Kind;

namespace {

// Drives AudioSource components through a real Engine and checks what reaches a recording backend.
// Calls made on a source pass through the AudioSystem to NullAudioBackend, which logs them as
// events and lists its live voices; the tests read both, next to what the source reports about
// itself. Playback is moved forward by engine.Step, not by a device thread, so expected positions
// and end frames follow from kFrame, pitch and clip length. The fixture adds the audio system and
// loads the clips before it builds the scene that uses them.
constexpr float kFrame = 0.1f;

// An engine with the recording backend and one scene holding a source on "Musica".
class AudioSourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto backend = std::make_unique<NullAudioBackend>();
    // The raw pointer is taken before the move: the AudioSystem owns the backend from the next
    // line on, and the tests only look through it.
    null = backend.get();
    audio = &engine.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
    second = audio->clips().Load(SineWav(dir, "Tema", 1.0));
    shortClip = audio->clips().Load(SineWav(dir, "Boton", 0.25));
    // A fatal failure here leaves SetUp before the scene is built, and GoogleTest then skips the
    // test body, so the null source is not dereferenced.
    ASSERT_TRUE(second && shortClip);
    // The builder runs inside LoadSceneNow below; holder and source stay null until then.
    engine.RegisterScene("S", [this](Scene& s) {
      holder = &s.CreateObject("Musica");
      source = &holder->AddComponent<AudioSource>();
      source->SetClip(second);
    });
    engine.RegisterScene("Other", [](Scene&) {});
    engine.LoadSceneNow("S");
    // The time scale is static and outlives the engine, so it is reset on both sides; one test
    // sets it to 0.
    Time::SetTimeScale(1.f);
  }
  void TearDown() override { Time::SetTimeScale(1.f); }

  // Frames until the source stops playing, at most `limit`.
  int FramesUntilSilent(int limit = 100) {
    for (int n = 1; n <= limit; ++n) {
      engine.Step(kFrame);
      if (!source->isPlaying()) return n;
    }
    return -1;
  }

  // Declared first so that it is destroyed last, after the engine and the clips loaded from this
  // folder.
  kelvora::testing::TempFolder dir;
  Engine engine;
  NullAudioBackend* null = nullptr;
  AudioSystem* audio = nullptr;
  std::shared_ptr<const AudioClip> second, shortClip;
  Object* holder = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayStopPauseAndOneShotAreRecordedWithTheirSettings) {
  engine.Step(kFrame);
  source->SetVolume(0.8f);
  source->SetPitch(1.5f);
  source->SetLoop(true);
  source->Play();
  const long long playFrame = Time::FrameCount();
  // The one-shot takes the source's pitch and multiplies its own volume by the source's, 0.5 * 0.8
  // = 0.4, but does not inherit the loop flag.
  source->PlayOneShot(shortClip, 0.5f);
  EXPECT_TRUE(source->isPlaying());

  auto plays = null->EventsOf(Kind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "Tema");
  EXPECT_EQ(plays[0].object, "Musica");
  EXPECT_EQ(plays[0].sourceId, source->id());
  EXPECT_EQ(plays[0].frame, playFrame);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FALSE(plays[0].oneShot);
  EXPECT_EQ(plays[1].clip, "Boton");
  EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
  EXPECT_FALSE(plays[1].loop);
  EXPECT_TRUE(plays[1].oneShot);

  engine.Step(kFrame);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->EventsOf(Kind::Pause).size(), 2u);  // the clip and the one-shot
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(null->EventsOf(Kind::Resume).size(), 2u);

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  auto stops = null->EventsOf(Kind::Stop);
  ASSERT_EQ(stops.size(), 2u);
  // One Step lies between Play and Stop, hence the next frame number.
  EXPECT_EQ(stops[0].frame, playFrame + 1);
  EXPECT_TRUE(null->Voices().empty());
}

struct EndCase {
  float pitch;
  bool loop;
  int framesUntilSilent;  // -1: still playing after 10 s
};

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test and a second such base would be ambiguous.
class AudioSourceEndTest : public AudioSourceTest, public ::testing::WithParamInterface<EndCase> {};

// A 1 s clip stops after 1 s, after 0.5 s at pitch 2, after 2 s at pitch 0.5; a loop goes on.
TEST_P(AudioSourceEndTest, NonLoopingClipEndsAfterItsPitchScaledLength) {
  const auto [pitch, loop, expected] = GetParam();
  source->SetPitch(pitch);
  source->SetLoop(loop);
  source->Play();
  EXPECT_EQ(FramesUntilSilent(), expected);
  // A clip that ran out must leave an End event, rewind the source and free its voice; looping
  // cases expect -1 and skip this.
  if (expected > 0) {
    ASSERT_EQ(null->EventsOf(Kind::End, "Tema").size(), 1u);
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(audio->voiceCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourceEndTest,
                         ::testing::Values(EndCase{1.f, false, 10}, EndCase{2.f, false, 5}, EndCase{0.5f, false, 20},
                                           EndCase{1.f, true, -1}, EndCase{3.f, true, -1}));

TEST_F(AudioSourceTest, TimeFollowsPitchAndHoldsWhilePaused) {
  source->SetPitch(2.f);
  source->Play();
  engine.Step(kFrame);
  engine.Step(kFrame);
  // Two frames of 0.1 s at pitch 2 give 0.4 s of clip; the step after UnPause adds 0.2 s more.
  EXPECT_NEAR(source->time(), 0.4f, 1e-4);
  source->Pause();
  engine.Step(kFrame);
  EXPECT_NEAR(source->time(), 0.4f, 1e-4);
  source->UnPause();
  Time::SetTimeScale(0.f);  // the game's pause screen: sound still runs in real time
  engine.Step(kFrame);
  EXPECT_NEAR(source->time(), 0.6f, 1e-4);
}

// The flight sound's pitch and the music fades change every frame while the sound plays.
TEST_F(AudioSourceTest, ChangesWhilePlayingReachTheVoiceThatFrame) {
  source->SetLoop(true);
  source->Play();
  engine.Step(kFrame);
  source->SetPitch(1.7f);
  source->SetVolume(0.3f);
  engine.Step(kFrame);
  auto voices = null->Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FLOAT_EQ(voices[0].pitch, 1.7f);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.3f);

  audio->SetMasterVolume(0.5f);
  // 0.3 * 0.5, checked with no Step in between: master volume must reach a voice already playing
  // at once.
  EXPECT_FLOAT_EQ(null->Voices()[0].volume, 0.15f);
  source->SetMute(true);
  engine.Step(kFrame);
  EXPECT_EQ(null->Voices()[0].volume, 0.f);
  EXPECT_TRUE(source->isPlaying());  // muted sounds keep their place
  source->SetMute(false);
  audio->SetMuted(true);
  EXPECT_EQ(null->Voices()[0].volume, 0.f);
  audio->SetMuted(false);
  // No Step has run since the source was unmuted, so its cleared mute must also have reached the
  // voice by now.
  EXPECT_FLOAT_EQ(null->Voices()[0].volume, 0.15f);

  source->SetPitch(50.f);
  source->SetVolume(-1.f);
  // Out-of-range values are clamped by the setters, so the getters return the limit and not what
  // was passed.
  EXPECT_EQ(source->pitch(), AudioMixer::kMaxPitch);
  EXPECT_EQ(source->volume(), 0.f);
}

TEST_F(AudioSourceTest, EverythingStopsWhenTheObjectIsSwitchedOffOrGoes) {
  // Starts a loop and a one-shot so that each way of going silent has to stop both kinds of voice.
  // The ASSERT leaves only the lambda, not the test.
  auto playBoth = [&] {
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(second);
    ASSERT_EQ(null->Voices().size(), 2u);
  };
  playBoth();
  holder->SetActive(false);
  EXPECT_TRUE(null->Voices().empty());
  EXPECT_FALSE(source->isPlaying());
  {
    LogCapture log;
    source->Play();  // refused on an inactive object
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Musica"));
  }
  EXPECT_TRUE(null->Voices().empty());

  holder->SetActive(true);
  playBoth();
  source->SetEnabled(false);
  EXPECT_TRUE(null->Voices().empty());

  source->SetEnabled(true);
  playBoth();
  Object::Destroy(holder);
  // Destroy is followed by a Step before the voices are checked, unlike SetActive and SetEnabled,
  // which must silence them immediately.
  engine.Step(kFrame);
  EXPECT_TRUE(null->Voices().empty());
  EXPECT_EQ(audio->voiceCount(), 0u);
  // Three rounds of two voices, each ended by a Stop and not by running out.
  EXPECT_EQ(null->EventsOf(Kind::Stop).size(), 6u);
}

TEST_F(AudioSourceTest, SceneLoadsStopTheOldSceneButNotSurvivors) {
  Object& keeper = engine.activeScene().CreateObject("MusicManager");
  auto& music = keeper.AddComponent<AudioSource>();
  Object::DontDestroyOnLoad(&keeper);
  music.SetClip(second);
  music.SetLoop(true);
  music.Play();
  source->SetLoop(true);
  source->Play();
  engine.LoadScene("Other");
  // The scene requested by LoadScene is in place after this step. From here on source belongs to
  // the old scene and must not be used.
  engine.Step(kFrame);
  auto voices = null->Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].object, "MusicManager");
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioSourceTest, MissingClipWarnsOnceAndPlaysNothing) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    // The cache remembers the failed path, so three loads log one warning; setting and playing the
    // null clip must add no further line and no event.
    auto missing = audio->clips().Load(dir.Path() / "NoExiste.wav");
    source->SetClip(missing);
    source->Play();
    source->PlayOneShot(missing);
    engine.Step(kFrame);
  }
  EXPECT_EQ(log.Count("NoExiste"), 1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(null->events().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndDoNotCountAsPlaying) {
  source->PlayOneShot(shortClip);
  source->PlayOneShot(shortClip);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null->Voices().size(), 2u);
  engine.Step(kFrame);
  engine.Step(kFrame);
  // The 0.25 s clips outlast two steps (0.2 s) and end in the third (0.3 s).
  engine.Step(kFrame);
  EXPECT_EQ(null->EventsOf(Kind::End, "Boton").size(), 2u);
  EXPECT_TRUE(null->Voices().empty());
}

TEST_F(AudioSourceTest, PlayRestartsAndANewClipStopsTheOldOne) {
  source->Play();
  engine.Step(kFrame);
  engine.Step(kFrame);
  source->Play();
  // Restarting replaces the voice instead of adding a second one, in contrast to one-shots, which
  // overlap.
  EXPECT_EQ(source->time(), 0.f);
  EXPECT_EQ(null->Voices().size(), 1u);
  source->SetClip(shortClip);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(null->Voices().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheBuiltScene) {
  engine.RegisterScene("Auto", [this](Scene& s) {
    auto& src = s.CreateObject("Pasos").AddComponent<AudioSource>();
    src.SetClip(shortClip);
    // The flag and clip are set after AddComponent has returned, so playback can start only once
    // the builder has filled them in. No Step is needed before the voice exists.
    src.SetPlayOnAwake(true);
    src.SetLoop(true);
  });
  engine.LoadSceneNow("Auto");
  auto voices = null->Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].object, "Pasos");
  EXPECT_TRUE(voices[0].loop);
}

// Uses a bare Engine instead of the fixture, so no AudioSystem is registered; Play and PlayOneShot
// must then do nothing even with a valid clip.
TEST(AudioSourceNoSystemTest, PlaysNothingWithoutAnAudioSystem) {
  Engine engine;
  AudioSource* src = nullptr;
  engine.RegisterScene("S", [&](Scene& s) { src = &s.CreateObject("x").AddComponent<AudioSource>(); });
  engine.LoadSceneNow("S");
  src->SetClip(AudioClip::FromSamples("c", std::vector<std::int16_t>(200, 1)));
  src->Play();
  src->PlayOneShot(src->clip());
  engine.Step(kFrame);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.f);
}

}  // namespace
