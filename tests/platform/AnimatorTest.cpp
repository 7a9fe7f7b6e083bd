// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Log.h"
#include "AnimatorTestSupport.h"

using namespace kelvora::platform;
using kelvora::platform::testing::AnimatorScene;

namespace {

// Idle (1 s loop, x = 0) and Target (1 s, x = 10), with the menu's kind of parameters.
std::shared_ptr<AnimatorController> Base() {
  // Idle is added first and is therefore the state an animator starts in. Tests tell the two
  // states apart by x, 0 or 10, and some count on "Estado" starting at 1, so changing either
  // default affects many of them.
  auto c = std::make_shared<AnimatorController>("test");
  c->AddInteger("Estado", 1).AddBool("Acierto").AddFloat("Velocidad").AddTrigger("Lanzar");
  auto idle = AnimationClip::Make(1.f, true);
  idle->Track("", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 1, 0));
  auto target = AnimationClip::Make(1.f, false);
  target->Track("", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 1, 10));
  c->AddState("Idle", idle).AddState("Target", target);
  return c;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AnimatorStates : public AnimatorScene {};

// Each row puts one condition on the Idle to Target transition, sets parameters once and steps one
// frame. Rows come in firing and non-firing forms where the boundary matters, such as greater than
// 2 tested with 3 and with 2.
TEST(AnimatorConditions, EachParameterTypeAndTest) {
  constexpr float kFrame = AnimatorScene::kFrame;
  struct Case {
    const char* name;
    // Receives the new transition and adds the conditions under test; several on one transition
    // must all hold.
    std::function<void(AnimatorTransition&)> condition;
    // Runs after the scene has loaded and before the only step, so what it sets is seen by the
    // first evaluation.
    std::function<void(Animator&)> set;
    bool fires;
  };
  const Case cases[] = {
      {"int equals", [](auto& t) { t.WhenEquals("Estado", 3); },
       [](Animator& a) { a.SetInteger("Estado", 3); }, true},
      {"int equals, other value", [](auto& t) { t.WhenEquals("Estado", 3); },
       [](Animator& a) { a.SetInteger("Estado", 2); }, false},
      {"int not equal", [](auto& t) { t.WhenNotEqual("Estado", 1); },
       [](Animator& a) { a.SetInteger("Estado", 4); }, true},
      {"int not equal, default", [](auto& t) { t.WhenNotEqual("Estado", 1); },
       [](Animator&) {}, false},
      {"int greater", [](auto& t) { t.WhenGreater("Estado", 2); },
       [](Animator& a) { a.SetInteger("Estado", 3); }, true},
      {"int greater, equal", [](auto& t) { t.WhenGreater("Estado", 2); },
       [](Animator& a) { a.SetInteger("Estado", 2); }, false},
      {"int less", [](auto& t) { t.WhenLess("Estado", 0); },
       [](Animator& a) { a.SetInteger("Estado", -1); }, true},
      {"bool true", [](auto& t) { t.WhenTrue("Acierto"); },
       [](Animator& a) { a.SetBool("Acierto", true); }, true},
      {"bool true, unset", [](auto& t) { t.WhenTrue("Acierto"); }, [](Animator&) {}, false},
      {"bool false", [](auto& t) { t.WhenFalse("Acierto"); }, [](Animator&) {}, true},
      {"float greater", [](auto& t) { t.WhenGreater("Velocidad", 0.5f); },
       [](Animator& a) { a.SetFloat("Velocidad", 0.6f); }, true},
      {"float less", [](auto& t) { t.WhenLess("Velocidad", -0.5f); },
       [](Animator& a) { a.SetFloat("Velocidad", -0.4f); }, false},
      {"trigger", [](auto& t) { t.WhenTrigger("Lanzar"); },
       [](Animator& a) { a.SetTrigger("Lanzar"); }, true},
      {"trigger reset", [](auto& t) { t.WhenTrigger("Lanzar"); },
       [](Animator& a) {
         // Set and reset before any step, so the transition finds nothing to consume.
         a.SetTrigger("Lanzar");
         a.ResetTrigger("Lanzar");
       },
       false},
      {"two conditions, one false",
       [](auto& t) { t.WhenEquals("Estado", 2).WhenTrue("Acierto"); },
       [](Animator& a) { a.SetInteger("Estado", 2); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The condition is added to the controller itself, so a shared one would collect the
    // transitions of earlier rows.
    auto c = Base();
    k.condition(c->AddTransition("Idle", "Target"));
    Engine fresh;  // an engine of its own per case
    AnimatorSystem::Install(fresh);
    Animator* a = nullptr;
    // The pointer is filled in when the scene loads and belongs to this row's engine, so it must
    // not outlive the loop body.
    fresh.RegisterScene("T", [&](Scene& s) { a = &s.CreateObject("o").AddComponent<Animator>(c); });
    fresh.LoadSceneNow("T");
    k.set(*a);
    fresh.Step(kFrame);
    EXPECT_EQ(a->IsInState("Target"), k.fires);
    if (k.fires) {
      // The step that changes state also applies the new state's pose, not the one after it.
      EXPECT_FLOAT_EQ(a->gameObject().transform().localPosition().x, 10);
    }
  }
}

TEST_F(AnimatorStates, ExitTimeHoldsATransitionUntilTheStateHasPlayedThatFar) {
  auto c = Base();
  // The exit time is a fraction of the clip: 0.75 of a 1 s clip is reached on the third frame.
  // Until then the condition holds without effect.
  c->AddTransition("Idle", "Target").WhenTrue("Acierto").ExitTime(0.75f);
  Build(c);
  animator->SetBool("Acierto", true);
  Frames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Target"));
  // The frame that enters a state leaves it at 0; playing starts with the next one.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
}

TEST_F(AnimatorStates, OnALoopTheExitTimeComesRoundOnEveryPass) {
  auto c = Base();
  c->AddTransition("Idle", "Target").WhenTrue("Acierto").ExitTime(0.5f);
  Build(c);
  Frames(3);  // 0.75: past the exit point of the first pass
  // Set at 0.75, after this pass's exit point at 0.5. The next one is at 1.5, so nothing may
  // happen at 1.25 even though the condition is true.
  animator->SetBool("Acierto", true);
  Frames(2);  // 1.25
  EXPECT_TRUE(animator->IsInState("Idle"));
  Frames(1);  // 1.5
  EXPECT_TRUE(animator->IsInState("Target"));
}

TEST_F(AnimatorStates, ExitTimeCrossedInOneLargeStepOnALoopStillFires) {
  auto c = Base();
  c->AddTransition("Idle", "Target").WhenTrue("Acierto").ExitTime(0.9f);
  Build(c);
  Frames(2);  // 0.5
  animator->SetBool("Acierto", true);
  // The step ends 0.25 into the second pass, which is below 0.9. Comparing just the wrapped end
  // position would miss the exit point, so the crossing has to be detected.
  engine.Step(0.75f);  // 1.25: passed 0.9 on the way
  EXPECT_TRUE(animator->IsInState("Target"));
}

TEST_F(AnimatorStates, ATransitionWithoutConditionsWaitsForTheEndOfTheClip) {
  auto c = Base();
  // With neither condition nor exit time the transition acts when the clip has played through,
  // here after four frames.
  c->AddTransition("Target", "Idle");
  Build(c);
  animator->Play("Target");
  Frames(3);
  EXPECT_TRUE(animator->IsInState("Target"));
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 0);
}

TEST_F(AnimatorStates, TriggersAreConsumedByTheTransitionThatUsesThem) {
  auto c = Base();
  c->AddTrigger("Otro");
  c->AddTransition("Idle", "Target").WhenTrigger("Lanzar");
  // An exit time alone is enough to fire; no condition has to accompany it.
  c->AddTransition("Target", "Idle").ExitTime(0.5f);
  Build(c);
  animator->SetTrigger("Lanzar");
  animator->SetTrigger("Otro");  // no transition tests it: it stays set
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Target"));
  // GetBool also reads triggers, which is how the test sees that the transition cleared the one it
  // used and left the other.
  EXPECT_FALSE(animator->GetBool("Lanzar"));
  EXPECT_TRUE(animator->GetBool("Otro"));
  Frames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // A further second in Idle gives an unspent trigger time to send the animator back.
  Frames(4);
  EXPECT_TRUE(animator->IsInState("Idle"));  // not sent again by the spent trigger
}

TEST_F(AnimatorStates, AnyStateTransitionsDoNotRestartTheirOwnStateUnlessAllowed) {
  auto c = Base();
  c->AddAnyStateTransition("Target").WhenEquals("Estado", 2);
  c->AddAnyStateTransition("Idle").WhenEquals("Estado", 1);
  Build(c);
  animator->SetInteger("Estado", 2);
  // The integer stays 2, so the condition is true on all three frames. The first enters Target at
  // 0 and the other two bring it to 0.5; re-entering would keep it at 0.
  Frames(3);
  EXPECT_TRUE(animator->IsInState("Target"));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);  // entered once, then kept playing
  animator->SetInteger("Estado", 1);
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));

  auto again = Base();
  again->AddAnyStateTransition("Target").WhenTrigger("Lanzar").CanTransitionToSelf(true);
  animator->SetController(again);
  animator->Play("Target");
  // Moves Target on to 0.5, so that a time of 0 afterwards can come only from a restart.
  Frames(2);
  animator->SetTrigger("Lanzar");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Target"));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);  // restarted
}

TEST_F(AnimatorStates, PlayJumpsToANamedStateAndUnknownNamesAreLogged) {
  auto c = Base();
  auto clip = AnimationClip::Make(1.f, false);
  clip->Event(0.f, "Ping").Track("", AnimatedProperty::PositionX,
                                 AnimationCurve::Linear(0, 5, 1, 6));
  c->AddState("Jump", clip);
  Build(c);
  Frames(2);
  animator->Play("Jump");
  // Play takes effect at once, without waiting for a step.
  EXPECT_TRUE(animator->IsInState("Jump"));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
  Frames(1);
  // The track runs from 5 to 6 over 1 s, so one frame gives 5.25. Getting the same value after the
  // second Play shows the time went back to 0.
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 5.25f);
  EXPECT_EQ(events->seen, (std::vector<std::string>{"Ping@0.00"}));
  animator->Play("Jump");  // from its start again
  Frames(1);
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 5.25f);
  // Playing the state again also fires its event at 0 again.
  EXPECT_EQ(events->seen.size(), 2u);

  LogCapture log;
  animator->Play("Nowhere");
  // An unknown name leaves the current state playing.
  EXPECT_TRUE(animator->IsInState("Jump"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state \"Nowhere\""));
}

TEST_F(AnimatorStates, APausedGameHoldsScaledAnimatorsButNotUnscaledOnes) {
  auto clip = AnimationClip::Make(1.f, true);
  clip->Track("", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 4));
  auto c = OneState(clip);
  Build(c);
  // A second animator on the same controller. Playback time belongs to the animator, so the two
  // can drift apart.
  auto& menu = arm->AddComponent<Animator>(c);
  menu.updateMode = AnimatorUpdateMode::Unscaled;
  Frames(1);
  Time::SetTimeScale(0);
  Frames(2);
  // The hero has played one frame, 0.25 s, giving 1. The arm ignored the pause and played three,
  // 0.75 s, giving 3.
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 1);
  EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 3);
  Time::SetTimeScale(0.5f);
  // Two frames at half speed add 0.25 s, taking the hero from 1 to 2.
  Frames(2);
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 2);
  // The time scale is static and would slow down later tests if left at 0.5.
  Time::SetTimeScale(1);
}

TEST_F(AnimatorStates, SpeedScalesPlayingAndDisablingHoldsThePose) {
  auto clip = AnimationClip::Make(1.f, true);
  clip->Track("", AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 4));
  auto c = std::make_shared<AnimatorController>("test");
  // The last argument is the state's own speed, which multiplies with the animator's.
  c->AddState("Slow", clip, 0.5f);
  Build(c);
  animator->speed = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 1);  // 0.25 x 2 x 0.5
  animator->SetEnabled(false);
  // Disabled frames add no time. Playing then resumes from 0.25 s instead of starting over, which
  // gives 2 at the end.
  Frames(2);
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 1);
  animator->SetEnabled(true);
  Frames(1);
  EXPECT_FLOAT_EQ(hero->transform().localPosition().x, 2);
}

TEST_F(AnimatorStates, SwitchingTheObjectOffAndOnRestartsTheDefaultStateKeepingParameters) {
  auto c = Base();
  Build(c);
  animator->Play("Target");
  animator->SetInteger("Estado", 4);
  Frames(1);
  // Unlike SetEnabled, switching the object itself off and on goes back to the default state, with
  // no step needed. Parameter values are kept.
  hero->SetActive(false);
  hero->SetActive(true);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(animator->GetInteger("Estado"), 4);
}

TEST_F(AnimatorStates, AuthoringMistakesAreLoggedAndSuchTransitionsNeverFire) {
  // Opened before the transitions are added, because the mistakes are reported at that point and
  // not when the scene plays.
  LogCapture log;
  auto c = Base();
  c->AddTransition("Idle", "Target").WhenTrigger("Nada");
  c->AddTransition("Idle", "Target").WhenTrue("Estado");  // an int is not a bool
  c->AddTransition("Idle", "Target").WhenEquals("Velocidad", 1);  // floats compare > or <
  c->AddTransition("Idle", "Lejos");
  c->AddAnyStateTransition("Lejos");
  EXPECT_EQ(log.Count("will never fire"), 5);
  Build(c);
  // Two full passes of Idle, so the transition without conditions also reaches the clip's end and
  // still must not fire.
  Frames(8);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorStates, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
  Build(Base());
  LogCapture log;
  // Three identical mistakes must give one message.
  for (int i = 0; i < 3; ++i) animator->SetInteger("Nada", 1);
  animator->SetBool("Estado", true);
  EXPECT_EQ(log.Count("no parameter \"Nada\""), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Estado\" has another type"));
  // The mistyped SetBool changed nothing, so the default of 1 remains. Reading an unknown integer
  // gives 0.
  EXPECT_EQ(animator->GetInteger("Estado"), 1);
  EXPECT_EQ(animator->GetInteger("Nada"), 0);
}

TEST(AnimatorAlone, WithoutTheSystemAnAnimatorSaysWhyItDoesNotPlay) {
  LogCapture log;
  // Nothing installs AnimatorSystem here, unlike in the fixture. The scene still loads and steps,
  // and the animator is expected to log the reason it stands still.
  Engine bare;
  bare.RegisterScene("T", [](Scene& s) { s.CreateObject("o").AddComponent<Animator>(Base()); });
  bare.LoadSceneNow("T");
  bare.Step(AnimatorScene::kFrame);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no AnimatorSystem"));
}

}  // namespace
