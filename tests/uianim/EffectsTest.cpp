// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/RenderFixture.h"
#include "uianim/AnimScalePlayer.h"
#include "uianim/Animation_Confetti.h"
#include "uianim/ButtonAnimated.h"
#include "uianim/EffectSteps.h"
#include "uianim/ParallaxSet.h"
#include "uianim/ShakeObject.h"
#include "uianim/ShineEffect.h"
#include "uianim/Zoom.h"

using namespace kelvora;
using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Checks easing formulas and drives visual effects through rendered frames: the shine sweep, an
// animated button, object shake, camera zoom and confetti. Most tests build their own objects in
// the fixture's scene, let Frames advance time by a number of seconds, and then read back what the
// effect wrote to a material, a transform, the camera or a callback counter. Expected values are
// worked out from elapsed time, so the single Frame calls before a measurement count too.
class EffectsTest : public RenderFixture {
protected:
  int Frames(float seconds) {
    // Rounded, not truncated, so a product that falls just under a whole number does not lose a
    // frame; 0.45 s gives 27 frames.
    const int n = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < n; ++i) Frame();
    return n;
  }
};

TEST(EffectStepsTest, EachEasingMatchesItsFormula) {
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    const char* name;
    float (*fn)(float);
    // A lambda without captures converts to a plain function pointer, so pi is handed in as an
    // argument and the polynomial formulas ignore it.
    float (*formula)(float, float);
  };
  const Case cases[] = {
      {"EaseOut", EffectSteps::EaseOut, [](float t, float p) { return std::sin(t * p / 2); }},
      {"EaseIn", EffectSteps::EaseIn, [](float t, float p) { return 1 - std::cos(t * p / 2); }},
      {"SmoothStep", EffectSteps::SmoothStep, [](float t, float) { return t * t * (3 - 2 * t); }},
      {"SmootherStep", EffectSteps::SmootherStep, [](float t, float) { return t * t * t * (t * (6 * t - 15) + 10); }},
      {"ParabollicStep", EffectSteps::ParabollicStep, [](float t, float) { return t * t; }},
      {"InverseParabollicStep", EffectSteps::InverseParabollicStep, [](float t, float) { return (2 - t) * t; }},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.fn(0), 0, 1e-6) << c.name;
    EXPECT_NEAR(c.fn(1), 1, 1e-6) << c.name;
    // Inner points tell the shapes apart; at 0 and 1 the easings all agree.
    for (float t : {0.1f, 0.25f, 0.5f, 0.8f}) EXPECT_NEAR(c.fn(t), c.formula(t, pi), 1e-6) << c.name << " at " << t;
  }
  // Known values: the shapes differ where a child would see it.
  EXPECT_NEAR(EffectSteps::EaseOut(0.5f), 0.70711f, 1e-4);
  // One minus the cosine of pi / 4, the mirror of EaseOut's sine at the same point.
  EXPECT_NEAR(EffectSteps::EaseIn(0.5f), 0.29289f, 1e-4);
  EXPECT_NEAR(EffectSteps::SmoothStep(0.25f), 0.15625f, 1e-6);
  // By hand: 0.25 cubed is 0.015625, times (0.25 * (1.5 - 15) + 10) = 6.625, gives 0.103516.
  EXPECT_NEAR(EffectSteps::SmootherStep(0.25f), 0.103516f, 1e-5);
  EXPECT_NEAR(EffectSteps::InverseParabollicStep(0.25f), 0.4375f, 1e-6);
}

TEST_F(EffectsTest, ShineSweepsAcrossRestsAndSweepsAgain) {
  Object& o = scene->CreateObject("Boton");
  auto& sr = o.AddComponent<SpriteRenderer>();
  // The picture is set before the shine is added, since the shine takes its rectangle from the
  // sprite.
  sr.SetPicture("test/white-square");
  auto& shine = o.AddComponent<ShineEffect>();
  Frame();
  Material& m = *shine.GetMaterial();
  EXPECT_FLOAT_EQ(m.GetFloat("_ShowShine"), 1);
  EXPECT_FLOAT_EQ(m.GetFloat("_ShineWidth"), 0.343f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Slope"), 1.54f);
  EXPECT_EQ(m.GetVector("_Rect"), (Vector4{0, 0, 1, 1}));
  // 2 / 2.2 s across: at 0.45 s the band is near the middle, at 0.95 s it has passed and rests.
  Frames(0.45f);
  // The band starts at -0.5 and moves 2.2 a second. The extra 1 / 60 is the single Frame above, so
  // the expected value is -0.5 + 2.2 * 0.4667 = 0.527.
  EXPECT_NEAR(m.GetFloat("_ShinePercentage"), -0.5f + 2.2f * (0.45f + 1.f / 60), 0.05f);
  Frames(0.5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_ShinePercentage"), -0.5f) << "back before the picture";
  // About 1.77 s in all since the start.
  Frames(0.8f);
  EXPECT_FLOAT_EQ(m.GetFloat("_ShinePercentage"), -0.5f) << "still resting";
  // Now about 2.17 s. Passing 0 takes 0.5 / 2.2 = 0.23 s of a sweep, so the second one must have
  // begun before 1.94 s.
  Frames(0.4f);
  EXPECT_GT(m.GetFloat("_ShinePercentage"), 0.f) << "the second sweep is under way";
  shine.DeactivateShine();
  EXPECT_FLOAT_EQ(m.GetFloat("_ShowShine"), 0);
  // Long enough for a sweep still running to have moved the band away from its resting value.
  Frames(0.5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_ShinePercentage"), -0.5f);
}

TEST_F(EffectsTest, InverseShineRunsBackwardsAndAPictureIsNeeded) {
  Object& o = scene->CreateObject("Boton");
  o.AddComponent<SpriteRenderer>().SetPicture("test/white-square");
  auto& shine = o.AddComponent<ShineEffect>();
  shine.inverseDirection = true;
  shine.activateOnEnable = false;
  Frame();
  // Started by hand, after the direction is set. The first step is taken within the call, which is
  // why 1.5 - 2.2 / 60 is expected without a frame in between.
  shine.ActivateShine();
  Material& m = *shine.GetMaterial();
  EXPECT_NEAR(m.GetFloat("_ShinePercentage"), 1.5f - 2.2f / 60, 1e-4) << "from past the picture, moving at once";
  Frames(0.3f);
  EXPECT_LT(m.GetFloat("_ShinePercentage"), 1.f);

  LogCapture log;
  Object& bare = scene->CreateObject("SinDibujo");
  auto& lonely = bare.AddComponent<ShineEffect>();
  // The error is logged while the component is being added; no frame has run since.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ShineEffect: Cannot set UV cuz there isnt a sprite renderer or image"));
  EXPECT_EQ(lonely.GetMaterial(), nullptr);
  Object& empty = scene->CreateObject("SinSprite");
  empty.AddComponent<SpriteRenderer>();
  auto& unset = empty.AddComponent<ShineEffect>();
  EXPECT_EQ(unset.GetMaterial()->GetVector("_Rect"), (Vector4{})) << "no sprite: the rectangle stays unset";
}

TEST_F(EffectsTest, AnimatedButtonClicksOnATapButNeverAfterADrag) {
  Object& canvas = scene->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();
  Object& o = scene->CreateObject("Boton", &canvas);
  auto& rt = o.AddComponent<RectTransform>();
  // Around the canvas centre the button reaches 200 units to either side, so x = 10 is on it and x
  // = 600 is off it.
  rt.SetSizeDelta({400, 200});
  o.AddComponent<Image>();
  auto& scale = o.AddComponent<AnimScalePlayer>();
  scale.targetT = &o;
  scale.startPos = {1, 1, 1};
  scale.endPos = {0.8f, 0.8f, 1};
  auto& button = o.AddComponent<ButtonAnimated>();
  button.animPlayer = &scale;
  button.pressAnimSO = button.releaseAnimSO = AnimationSO::Linear(0.1f);
  int clicks = 0;
  Vector3 where;
  button.OnClickFunction = [&] { ++clicks; };
  button.OnClickWithPositionFunction = [&](Vector3 p) { where = p; };
  auto touch = [&](TouchPhase phase, Vector2 canvasPoint) {
    // Turns a point measured from the canvas centre into screen pixels: (10, 10) becomes (970 / 6,
    // 550 / 6), the position the click callback is expected to report.
    Input::FeedTouch(1, phase, (canvasPoint + Vector2{960, 540}) / 6.f);
    Frame();
  };

  touch(TouchPhase::Began, {10, 10});
  // Twice the length of the 0.1 s press animation, so it has surely finished.
  Frames(0.2f);
  EXPECT_NEAR(o.transform().localScale().x, 0.8f, 1e-4) << "held down: pressed in";
  touch(TouchPhase::Ended, {10, 10});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(where.x, 970 / 6.f, 1e-3);
  EXPECT_NEAR(where.y, 550 / 6.f, 1e-3);
  Frames(0.2f);
  EXPECT_NEAR(o.transform().localScale().x, 1, 1e-4) << "released: back out";

  // Dragged off and back, then let go over the button: a plain button would click here.
  touch(TouchPhase::Began, {10, 10});
  touch(TouchPhase::Moved, {600, 10});
  touch(TouchPhase::Moved, {10, 10});
  // The finger is still down here: leaving the button played the release, and coming back does not
  // press it in again.
  Frames(0.2f);
  EXPECT_NEAR(o.transform().localScale().x, 1, 1e-4) << "the drag plays the release";
  touch(TouchPhase::Ended, {10, 10});
  EXPECT_EQ(clicks, 1);

  button.interactable = false;
  touch(TouchPhase::Began, {10, 10});
  touch(TouchPhase::Ended, {10, 10});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EffectsTest, ShakeComesBackExactlyWhetherItEndsOrIsCancelled) {
  // A fixed seed makes the random offsets the same on every run.
  Random::SeedForTests(7);
  Object& o = scene->CreateObject("Temblor");
  o.transform().SetLocalPosition({1, 2, 3});
  auto& shake = o.AddComponent<ShakeObject>();
  shake.shakeTime = 0.5f;
  shake.Shake();
  Frame();
  const Vector3 p = o.transform().localPosition();
  EXPECT_NE(p, (Vector3{1, 2, 3}));
  // The offset stays within a circle of radius 0.7 around the resting place, and the depth is left
  // alone.
  EXPECT_LE(Vector2::Distance(p.xy(), {1, 2}), 0.7f + 1e-4f);
  EXPECT_FLOAT_EQ(p.z, 3);
  Frames(0.6f);
  EXPECT_EQ(o.transform().localPosition(), (Vector3{1, 2, 3}));

  shake.Shake();
  Frames(0.1f);
  shake.Shake();  // again while shaking: it starts from where the first began
  Frames(0.1f);
  shake.CancelShake();
  EXPECT_EQ(o.transform().localPosition(), (Vector3{1, 2, 3}));
  // Outlasts the 0.5 s shake, so an effect that had not really been cancelled would move the
  // object again.
  Frames(0.5f);
  EXPECT_EQ(o.transform().localPosition(), (Vector3{1, 2, 3})) << "and it stays there";
}

// Stands in for the parallax layers by adding up the movements it is told of, so the sum can be
// compared with the camera's whole path.
class Capas : public Component, public ParallaxSet {
public:
  void MoveLayers(Vector3 m) override { total += m; }
  Vector3 total;
};

TEST_F(EffectsTest, ZoomGlidesTheCameraAndCarriesTheParallaxLayers) {
  Object& cam = camera->gameObject();
  auto& capas = cam.AddComponent<Capas>();
  auto& zoom = cam.AddComponent<Zoom>();
  zoom.ZoomTime = 0.5f;
  int ends = 0;
  // The subscription is static and its callback refers to a local counter, so it has to be given
  // up by its id before the test returns.
  const int id = Zoom::SubscribeZoomEnd([&] { ++ends; });
  Frame();
  // The z of 99 is ignored: the camera is expected to keep its own depth of -10.
  zoom.ZoomStart({4, 2, 99}, 3);
  Frames(0.25f);
  // Halfway through 0.5 s: x is halfway from 0 to 4, and the size halfway from 5 to 3.
  EXPECT_NEAR(cam.transform().position().x, 2, 0.05f);
  EXPECT_NEAR(camera->orthographicSize(), 4, 0.05f);
  Frames(0.3f);
  EXPECT_EQ(cam.transform().position(), (Vector3{4, 2, -10}));
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 3);
  EXPECT_NEAR(capas.total.x, 4, 1e-4) << "the layers took the camera's whole movement";
  EXPECT_NEAR(capas.total.y, 2, 1e-4);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(zoom._zooming);
  Zoom::LeaveZoomEnd(id);
  zoom.ZoomStart({0, 0, 0}, 5);
  Frames(0.6f);
  EXPECT_EQ(ends, 1) << "no subscriber: the zoom ends quietly";
  EXPECT_EQ(cam.transform().position(), (Vector3{0, 0, -10}));
}

TEST_F(EffectsTest, ConfettiPlaysItsThreeBurstsInTheFxLayer) {
  std::vector<ParticleEffect*> fx;
  // No pointer to these effects is handed to the controller; it has to find them itself, so they
  // exist before it is added.
  for (int i = 1; i <= 3; ++i) fx.push_back(&scene->CreateObject("Confetti" + std::to_string(i)).AddComponent<ParticleEffect>());
  auto& confetti = scene->CreateObject("Confetti").AddComponent<Animation_Confetti>();
  Frame();
  for (ParticleEffect* f : fx) {
    EXPECT_EQ(f->sortingLayerName(), "FX");
    EXPECT_FALSE(f->isPlaying());
  }
  // The burst is started by method name, so renaming that method means changing this string too.
  confetti.gameObject().SendMessage("ActivarConfetti");
  for (ParticleEffect* f : fx) EXPECT_TRUE(f->isPlaying());
}

}  // namespace
