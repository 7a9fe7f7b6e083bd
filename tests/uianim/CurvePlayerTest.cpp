// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "uianim/AnimCanvasGroupPlayer.h"
#include "uianim/AnimImageColorPlayer.h"
#include "uianim/AnimScalePlayer.h"
#include "uianim/AnimTransformPositionPlayer.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

// Plays scale, fade and position animations on one scene object and checks the values they write,
// frame by frame. SetUp loads a scene and listens to the players' shared cue signal; a test then
// adds a player, starts it and advances time through Step, which also counts frames. End callbacks
// and sound cues read that counter, so a test can say on which frame something happened. The
// signal is static and its listener points into the fixture, so TearDown has to disconnect it.
constexpr float kDt = 1.f / 60.f;

// Players on one object whose scale and position they drive, stepped at 60 frames a second.
class CurvePlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine.RegisterScene("Prueba", [this](Scene& s) { scene = &s; });
    engine.LoadSceneNow("Prueba");
    target = &scene->CreateObject("Objetivo");
    // Stepped on the engine directly, not through Step(), so `frame` is still 0 when a test
    // begins.
    engine.Step(kDt);
    AnimCurvePlayer::PlayCueSound.Connect([this](const std::string& s) {
      sounds.push_back(s + "@" + std::to_string(frame));
    });
  }
  void TearDown() override { AnimCurvePlayer::PlayCueSound.Disconnect(); }

  // Adds another player on every call, set to scale linearly from 1 to 3, and does not start it.
  // At the default 0.55 s a pass takes 33 frames.
  AnimScalePlayer& Scaler(float seconds = 0.55f) {
    auto& p = target->AddComponent<AnimScalePlayer>();
    p.targetT = target;
    p.startPos = {1, 1, 1};
    p.endPos = {3, 3, 3};
    p.animSO = AnimationSO::Linear(seconds);
    return p;
  }
  float ScaleX() const { return target->transform().localScale().x; }
  void Step() {
    // Counted before the engine runs, so a callback raised inside the step sees the number of the
    // current frame: a cue on the twelfth step is recorded as "Medio@12".
    ++frame;
    engine.Step(kDt);
  }

  // Declared first, so it is destroyed last, after `sounds`. By then TearDown has disconnected the
  // listener that appends to that vector.
  Engine engine;
  Scene* scene = nullptr;
  Object* target = nullptr;
  int frame = 0;
  std::vector<std::string> sounds;
};

TEST_F(CurvePlayerTest, ForwardPassFollowsTheCurveFrameByFrameThenLandsOnTheEnd) {
  // 0.55 s at 60 frames a second: progress k / 33 on frame k, passing 1 on frame 34.
  auto& p = Scaler();
  int ended = 0, endedAt = -1;
  // With no animation passed in, the player uses its own animSO.
  p.PlayAnim(nullptr, [&] {
    ++ended;
    endedAt = frame;
  });
  EXPECT_FLOAT_EQ(ScaleX(), 1) << "the first value is applied within the call";
  EXPECT_TRUE(p.IsAnimPlaying());
  std::vector<float> seen;
  for (int k = 1; k <= 34; ++k) {
    Step();
    seen.push_back(ScaleX());
  }
  // seen[k - 1] holds frame k. Frame 10, for example, gives 1 + 20 / 33 = 1.606.
  for (int k : {1, 10, 20, 33}) EXPECT_NEAR(seen[static_cast<size_t>(k - 1)], 1 + 2.f * static_cast<float>(k) / 33, 1e-4) << k;
  EXPECT_FLOAT_EQ(seen.back(), 3) << "exactly the end value once progress passed 1";
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(endedAt, 34);
  EXPECT_FALSE(p.IsAnimPlaying());
  // Almost another whole pass, to show that the end callback does not fire again.
  for (int k = 0; k < 30; ++k) Step();
  EXPECT_EQ(ended, 1);
}

TEST_F(CurvePlayerTest, TimingTableOfDelayReverseLoopAndCurve) {
  struct Case {
    const char* name;
    float delay;
    bool reversed, loop, easeIn;
    std::vector<std::pair<int, float>> expected;  // frame, scale x (negative: not playing yet)
  };
  // Progress on frame k of a pass is k / 33. Ease in: the Bezier curve (0.5, 0), (0.75, 0).
  auto ease = [](float p) { return AnimationCurve::FromControlPoints({0.5f, 0}, {0.75f, 0}).Evaluate(p); };
  // The 0.25 s delay is 15 frames: the scale is untouched up to frame 14, takes the start value on
  // 15 and lands on 3 at 15 + 34 = 49. Reversed, frame 11 is a third of the way, 3 - 2 / 3. A loop
  // has a period of 34 frames, so frames 34 and 68 show the start value again.
  std::vector<Case> cases = {
      {"delay", 0.25f, false, false, false, {{0, 1.5f}, {14, 1.5f}, {15, 1}, {16, 1 + 2.f / 33}, {49, 3}}},
      {"reverse", 0, true, false, false, {{0, 3}, {11, 3 - 2.f / 3}, {34, 1}}},
      {"loop", 0, false, true, false, {{33, 3}, {34, 1}, {35, 1 + 2.f / 33}, {67, 3}, {68, 1}}},
      {"curve", 0, false, false, true, {{11, 1 + 2 * ease(1.f / 3)}, {22, 1 + 2 * ease(2.f / 3)}, {34, 3}}},
  };
  for (const Case& c : cases) {
    // 1.5 is neither end of the animation, so a player that writes too early during the delay is
    // noticed.
    target->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto& p = Scaler();
    p.playDelay = c.delay;
    p.loop = c.loop;
    if (c.easeIn) {
      p.animSO = AnimationSO::Make(0.55f, {0.5f, 0}, {0.75f, 0});
    }
    frame = 0;
    if (c.reversed) p.PlayAnimReverse();
    else p.PlayAnim();
    size_t next = 0;
    // Frame 0 is checked before any step. The expected frames must be strictly ascending: an
    // earlier or repeated one would never match and the loop would not end.
    for (int f = 0; next < c.expected.size(); ++f) {
      if (f > 0) Step();
      if (c.expected[next].first != f) continue;
      EXPECT_NEAR(ScaleX(), c.expected[next].second, 2e-3) << c.name << " frame " << f;
      ++next;
    }
    // The looping case does not finish by itself, and a leftover player would write the same scale
    // as the next case's.
    p.CancelAnim();
    Object::Destroy(&p);
    Step();
  }
}

TEST_F(CurvePlayerTest, DelayIsNotPlayingAndLetsANonOverridablePlayBeReplaced) {
  auto& p = Scaler();
  p.canBeOverride = false;
  p.playDelay = 0.1f;
  p.PlayAnim();
  EXPECT_FALSE(p.IsAnimPlaying()) << "waiting is not playing";
  p.playDelay = 0;
  p.PlayAnimReverse();  // accepted during the delay
  EXPECT_TRUE(p.IsAnimPlaying());
  EXPECT_FLOAT_EQ(ScaleX(), 3);
  LogCapture log;
  p.PlayAnim();  // refused: one is playing and may not be replaced
  EXPECT_TRUE(log.Contains("Anim is already playing Objetivo"));
  // One frame of the reversed play gives 3 - 2 / 33 = 2.94; a forward play accepted by mistake
  // would have restarted from 1.
  Step();
  EXPECT_LT(ScaleX(), 3) << "the reversed play goes on";
}

TEST_F(CurvePlayerTest, StopCancelAndInitialStates) {
  auto& p = Scaler();
  p.SetInitialState();
  EXPECT_FLOAT_EQ(ScaleX(), 3) << "never played: reversed, so progress 0 is the end value";
  p.PlayAnimReverse();
  for (int k = 0; k < 5; ++k) Step();
  // Shared by both end callbacks, so zero at the end shows that neither StopAnim nor CancelAnim
  // reports an end.
  int called = 0;
  p.OnAnimEndDelegate = [&] { ++called; };
  p.StopAnim();
  EXPECT_FLOAT_EQ(ScaleX(), 1) << "a stopped reversed play rests on the start value";
  EXPECT_FALSE(p.IsAnimPlaying());
  p.PlayAnim(nullptr, [&] { ++called; });
  for (int k = 0; k < 5; ++k) Step();
  const float there = ScaleX();
  p.CancelAnim();
  // Longer than the 34 frames of a pass, so a play still running would have reached 3 by now.
  for (int k = 0; k < 40; ++k) Step();
  EXPECT_FLOAT_EQ(ScaleX(), there) << "cancelled where it was";
  EXPECT_EQ(called, 0);
}

TEST_F(CurvePlayerTest, SwitchingOffStopsAndSwitchingOnReplaysWhenAsked) {
  auto& p = Scaler();
  p.playOnEnable = true;
  p.PlayAnim();
  // Moves the scale off 1, so that finding 1 again later proves a restart and not a resumed play.
  Step();
  target->SetActive(false);
  EXPECT_FALSE(p.IsAnimPlaying());
  target->SetActive(true);
  EXPECT_TRUE(p.IsAnimPlaying());
  EXPECT_FLOAT_EQ(ScaleX(), 1) << "a forward play from the start";
}

TEST_F(CurvePlayerTest, SoundCuesPlayOncePerPassAtTheirTimes) {
  auto& p = Scaler();
  p.animSO->soundsOnTime = {{0.f, false, "Inicio"}, {0.2f, false, "Medio"}, {0.55f, false, "Fin"}, {0.3f, false, ""}};
  p.PlayAnim();
  for (int k = 0; k < 40; ++k) Step();
  // 0.2 s is reached on frame 12 (12 / 60 = 0.2); the end cue with the end value.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Inicio@0", "Medio@12", "Fin@34"}));
  for (const SoundOnTimeAnim& s : p.animSO->soundsOnTime) EXPECT_TRUE(s.hasAlreadyBeenPlayed);
  sounds.clear();
  // The second play uses the same definition, whose cues are all marked as played; hearing them
  // again shows that starting a play clears the marks.
  frame = 0;
  p.loop = true;
  p.PlayAnim();
  for (int k = 0; k < 70; ++k) Step();
  // A pass lasts 34 frames, so the cues of frames 0 and 12 return on 34 and 46, and the third pass
  // opens on 68.
  EXPECT_EQ(sounds, (std::vector<std::string>{"Inicio@0", "Medio@12", "Inicio@34", "Medio@46", "Inicio@68"}))
      << "a loop starts each pass again without reaching the end";
}

TEST_F(CurvePlayerTest, MissingDefinitionOrTargetIsLoggedAndChangesNothing) {
  LogCapture log;
  auto& p = target->AddComponent<AnimScalePlayer>();
  p.targetT = target;
  // Neither the call nor the player supplies an animation here, so there is nothing to fall back
  // on.
  p.PlayAnim(nullptr, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed playing anim: anim is null"));
  EXPECT_FALSE(p.IsAnimPlaying());
  EXPECT_FLOAT_EQ(ScaleX(), 1);

  auto& fade = target->AddComponent<AnimCanvasGroupPlayer>();
  fade.PlayAnim(AnimationSO::Linear(0.5f));
  for (int k = 0; k < 5; ++k) Step();
  EXPECT_EQ(log.Count("Failed playing anim: target is not set"), 1) << "once per play, not every frame";
  p.SetStartValueAsCurrent();
  EXPECT_TRUE(log.Contains("CurvePlayer: SetStartValueAsCurrent not implemente"));
}

TEST_F(CurvePlayerTest, PlayersSetTheirOwnPropertyAndKeepAxesTheyMayNotChange) {
  auto& group = target->AddComponent<CanvasGroup>();
  auto& fade = target->AddComponent<AnimCanvasGroupPlayer>();
  fade.targetCG = &group;
  fade.startAlpha = 0.2f;
  fade.endAlpha = 0.8f;
  fade.PlayAnim(AnimationSO::Linear(0.5f));
  // Stopping jumps straight to the end value, which checks the written property without stepping
  // through the pass.
  fade.StopAnim();
  EXPECT_FLOAT_EQ(group.alpha(), 0.8f);

  // Values that differ from both ends on each axis, so the untouched y of 6 can be told from a
  // written one.
  target->transform().SetLocalPosition({5, 6, 7});
  auto& move = target->AddComponent<AnimTransformPositionPlayer>();
  move.m_transform = target;
  move.startPos = {0, 0, 0};
  move.endPos = {2, 4, 8};
  move.modifyY = false;
  move.PlayAnim(AnimationSO::Linear(0.5f));
  move.StopAnim();
  EXPECT_EQ(target->transform().localPosition(), (Vector3{2, 6, 8}));

  EXPECT_EQ(CurveColor({0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f, false, {}), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // With the flag set, the colour channels come from the last argument and only the alpha follows
  // the curve.
  EXPECT_EQ(CurveColor({0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f, true, {0.1f, 0.2f, 0.3f, 1}), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_FLOAT_EQ(CurveLerp(1.f, 3.f, 1.2f), 3.4f) << "overshooting curves are not clamped";
}

}  // namespace
