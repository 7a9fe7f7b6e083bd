// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "AnimatorTestSupport.h"

using namespace kelvora::platform;
using kelvora::platform::testing::AnimatorScene;

namespace {

using AnimatorClip = AnimatorScene;

TEST_F(AnimatorClip, TracksMoveTheObjectAndDescendantsByPath) {
  auto clip = AnimationClip::Make(1.f, false);
  // An empty path addresses the animator's own object; other paths name descendants from there,
  // one object name per slash.
  clip->Track("", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 4))
      .Track("", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 1, 90))
      .Track("arm", AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, 1, 3))
      .Track("arm", AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 1, 2))
      .Track("arm/hand", AnimatedProperty::PositionY, AnimationCurve::Linear(0, 0, 1, -2))
      .Track("arm/hand", AnimatedProperty::PositionZ, AnimationCurve::Constant(0, 1, 5));
  Build(OneState(clip));
  hero->transform().SetLocalPosition({9, 7, 3});  // y and z are not animated on the hero

  struct Expect {
    int frames;  // frames of 0.25 s stepped before checking
    float x, rot, sx, sy, handY;
  };
  // Rows build on each other, because the scene is not reset between them: the checks fall at
  // 0.25, 0.5, 1.0 and 1.75 s. At 0.5 s, for example, x is halfway from 0 to 4, and arm scale x
  // halfway from 1 to 3, giving 2 for both.
  for (const Expect& e : {Expect{1, 1, 22.5f, 1.5f, 1.25f, -0.5f}, Expect{1, 2, 45, 2, 1.5f, -1},
                          Expect{2, 4, 90, 3, 2, -2},
                          Expect{3, 4, 90, 3, 2, -2}}) {  // a finished clip holds its end
    Frames(e.frames);
    Vector3 p = hero->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, e.x);
    EXPECT_FLOAT_EQ(p.y, 7);
    EXPECT_FLOAT_EQ(p.z, 3);
    EXPECT_FLOAT_EQ(hero->transform().localRotation(), e.rot);
    EXPECT_FLOAT_EQ(arm->transform().localScale().x, e.sx);
    EXPECT_FLOAT_EQ(arm->transform().localScale().y, e.sy);
    EXPECT_FLOAT_EQ(hand->transform().localPosition().y, e.handY);
    EXPECT_FLOAT_EQ(hand->transform().localPosition().z, 5);
  }
  // The pose stops at the end of the clip, but the normalized time goes on counting, here to 1.75.
  EXPECT_GT(animator->normalizedTime(), 1.f);
}

TEST_F(AnimatorClip, LoopingClipsWrapAround) {
  auto clip = AnimationClip::Make(1.f, true);
  clip->Track("", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 4));
  Build(OneState(clip));
  Frames(5);  // 1.25 s
  // 1.25 s wraps to 0.25 s into the second pass, and a quarter of the way to 4 is 1. The
  // normalized time below keeps the whole passes.
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 1);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.25f);
}

TEST_F(AnimatorClip, ColourAndAlphaTracksDriveTheColouredComponentChannelByChannel) {
  auto clip = AnimationClip::Make(1.f, false);
  clip->Track("arm/hand", AnimatedProperty::ColorR, AnimationCurve::Linear(0, 1, 1, 0))
      .Track("arm/hand", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 1, 1, 0.5f));
  Build(OneState(clip));
  // At 0.5 s red has fallen from 1 to 0.5 and alpha from 1 to 0.75.
  Frames(2);
  Color c = tint->color();
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.75f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);  // untouched channels keep what the object had
  EXPECT_FLOAT_EQ(c.b, 0.5f);
  tint->color_.g = 0.9f;  // someone else tints green meanwhile: the clip leaves it
  Frames(2);
  EXPECT_EQ(tint->color(), Color(0, 0.9f, 0.5f, 0.5f));
}

TEST_F(AnimatorClip, ActiveTrackSwitchesADescendantOffAndOn) {
  auto clip = AnimationClip::Make(1.f, true);
  // Steps hold a value until the next key: on from 0, off from 0.5 s. The animator sits on the
  // hero, so it keeps running while the arm is off and can switch it on again.
  clip->Track("arm", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.5f, 0}}));
  Build(OneState(clip));
  Frames(1);
  EXPECT_TRUE(arm->activeSelf());
  Frames(1);
  EXPECT_FALSE(arm->activeSelf());
  EXPECT_FALSE(hand->activeInHierarchy());
  Frames(2);  // looped back to 0
  EXPECT_TRUE(arm->activeSelf());
}

TEST_F(AnimatorClip, MissingTargetsAreLoggedOnceAndTheRestStillPlays) {
  LogCapture log;
  auto clip = AnimationClip::Make(1.f, true);
  clip->Track("arm/nothing", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 1))
      .Track("arm", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, 1, 1))
      .Track("", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 4));
  Build(OneState(clip));
  // Six frames reach 1.5 s, halfway through the second pass, so x is 2. A message per frame or per
  // loop would push the counts below past 1.
  Frames(6);
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 2);
  EXPECT_EQ(log.Count("\"arm/nothing\", which is not below it"), 1);
  EXPECT_EQ(log.Count("has no coloured component"), 1);
}

TEST_F(AnimatorClip, EventsFireOncePerCrossingIncludingTheStartAndTheEnd) {
  auto clip = AnimationClip::Make(1.f, false);
  // Added out of time order on purpose; they must still fire by time.
  clip->Event(1.f, "Pong").Event(0.f, "Ping").Event(0.5f, "Ping");
  Build(OneState(clip));
  // The first step covers 0 to 0.25 s and must include the event at exactly 0.
  Frames(1);
  EXPECT_EQ(events->seen, (std::vector<std::string>{"Ping@0.00"}));
  // This runs to 2 s, twice the clip's length, so an end event that repeated would show up.
  Frames(7);
  EXPECT_EQ(events->seen, (std::vector<std::string>{"Ping@0.00", "Ping@0.50", "Pong@1.00"}));
}

TEST_F(AnimatorClip, EventsFireOnEveryLoopAndAllOfThemInOneLargeStepInOrder) {
  auto clip = AnimationClip::Make(1.f, true);
  clip->Event(0.f, "Ping").Event(0.5f, "Pong");
  Build(OneState(clip));
  // The frames pass 0, 0.5, 1, 1.5 and 2 s. The event at 0 fires again at the start of each pass.
  Frames(9);  // 2.25 s
  EXPECT_EQ(events->seen,
            (std::vector<std::string>{"Ping@0.00", "Pong@0.50", "Ping@0.00", "Pong@0.50",
                                      "Ping@0.00"}));
  events->seen.clear();
  engine.Step(2.5f);  // 2.25 -> 4.75: crosses 2.5, 3, 3.5, 4, 4.5
  EXPECT_EQ(events->seen, (std::vector<std::string>{"Pong@0.50", "Ping@0.00", "Pong@0.50",
                                                    "Ping@0.00", "Pong@0.50"}));
}

TEST_F(AnimatorClip, EventParametersReachTheOperationAndEventsOutsideTheClipAreClamped) {
  LogCapture log;
  auto clip = AnimationClip::Make(1.f, false);
  // The log capture has to be open already, since the warning comes while the clip is being built.
  // The event at 7 s is moved to the clip's end and fires at 1.00.
  clip->Event({.time = 0.25f, .operation = "Say", .stringParameter = "Salir"})
      .Event(7.f, "Pong");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside the clip"));
  Build(OneState(clip));
  Frames(5);
  EXPECT_EQ(events->seen, (std::vector<std::string>{"Say@0.25:Salir", "Pong@1.00"}));
  // The current event is set only while an operation runs, so outside of one there is nothing to
  // read.
  EXPECT_EQ(Animator::CurrentEvent(), nullptr);
}

TEST_F(AnimatorClip, AnEventThatChangesStateStopsTheOldClipsEvents) {
  auto clip = AnimationClip::Make(1.f, false);
  clip->Event(0.25f, "Ping").Event(0.5f, "Pong");
  auto c = std::make_shared<AnimatorController>("test");
  c->AddState("Play", clip).AddState("Other", AnimationClip::Make(1.f, true));
  Build(c);
  // The callback is attached after Build, because the scene builder is what creates the event log.
  // It calls Play in the middle of the animator's own step.
  events->onEvent = [this](const std::string& op) {
    if (op == "Ping") animator->Play("Other");
  };
  // One step crosses both 0.25 and 0.5 s. Ping changes the state first, so Pong, which belongs to
  // the clip just left, must be dropped.
  engine.Step(0.75f);
  EXPECT_EQ(events->seen, (std::vector<std::string>{"Ping@0.25"}));
  EXPECT_TRUE(animator->IsInState("Other"));
}

}  // namespace
