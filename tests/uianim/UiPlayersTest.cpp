// SPDX-License-Identifier: GPL-3.0-or-later
// The curve players of interface pieces and the animated shine, on a real canvas.
#include <gtest/gtest.h>

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/RenderFixture.h"
#include "uianim/AnimCanvasGroupPlayer.h"
#include "uianim/AnimImageColorPlayer.h"
#include "uianim/AnimImageFillPlayer.h"
#include "uianim/AnimRectTransformPositionPlayer.h"
#include "uianim/AnimRectTransformSizeDeltaPlayer.h"
#include "uianim/AnimTextColorPlayer.h"
#include "uianim/ShineEffectWithAnim.h"

using namespace kelvora;
using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Runs the interface players and the animated shine on a canvas with one piece, `pieza`, whose
// rectangle starts at (10, 20) and measures 100 by 50. Tests play a player to about half of its
// pass with Mitad, check the property it writes, and then call StopAnim to land on the last value.
// Several players share the one piece, so later steps in a test start from what earlier ones left
// there.
class UiPlayersTest : public RenderFixture {
protected:
  void SetUp() override {
    // Runs first because it provides the scene that the objects below are created in.
    RenderFixture::SetUp();
    canvas = &scene->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    pieza = &scene->CreateObject("Pieza", canvas);
    rt = &pieza->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({10, 20});
    rt->SetSizeDelta({100, 50});
    Frame();
  }
  // Plays `p` halfway (0.5 s of a 1 s linear pass), then to its end.
  template <class P>
  void Mitad(P& p) {
    // Leaves the play running at about half; a caller that wants the last value calls StopAnim. A
    // frame is 1 / 60 of the pass, which is why callers allow a tolerance of one or two frames.
    p.PlayAnim(AnimationSO::Linear(1.f));
    for (int i = 0; i < 30; ++i) Frame();
  }
  // Not owned here: these point at objects and a component that belong to the scene.
  Object* canvas = nullptr;
  Object* pieza = nullptr;
  RectTransform* rt = nullptr;
};

TEST_F(UiPlayersTest, PositionAndSizeKeepTheAxesTheyMayNotChange) {
  auto& mover = pieza->AddComponent<AnimRectTransformPositionPlayer>();
  mover.targetRT = rt;
  // Takes the start from the rectangle as it is now, so the target has to be set before.
  mover.SetStartValueAsCurrent();
  EXPECT_EQ(mover.startPos, (Vector2{10, 20}));
  // The value is three-dimensional for all players; this one drops the z of 99.
  mover.SetEndValue({110, 220, 99});
  mover.modifyY = false;
  Mitad(mover);
  // Halfway from 10 to 110, give or take 2 units, where one frame is about 1.7.
  EXPECT_NEAR(rt->anchoredPosition().x, 60, 2);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 20);
  mover.StopAnim();
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{110, 20}));

  auto& medida = pieza->AddComponent<AnimRectTransformSizeDeltaPlayer>();
  medida.targetRT = rt;
  medida.SetStartValueAsCurrent();
  medida.SetEndValue({300, 10, 0});
  medida.modifyWidth = false;
  medida.PlayAnimReverse(AnimationSO::Linear(1.f));
  EXPECT_EQ(rt->sizeDelta(), (Vector2{100, 10})) << "reversed: it starts from the end value";
  // Stopping a reversed play lands on the start value, so the height returns to 50 while the width
  // was not touched at any time.
  medida.StopAnim();
  EXPECT_EQ(rt->sizeDelta(), (Vector2{100, 50}));
}

TEST_F(UiPlayersTest, ColoursFadesAndFills) {
  auto& img = pieza->AddComponent<Image>();
  // Differs from both animated colours in red, green and blue, so a player writing more than the
  // alpha shows up.
  img.SetColor(Color(0.2f, 0.4f, 0.6f, 1));
  auto& alfa = pieza->AddComponent<AnimImageColorPlayer>();
  alfa.targetImage = &img;
  alfa.startValue = Color(1, 0, 0, 1);
  alfa.endValue = Color(0, 0, 1, 0);
  alfa.onlyTransparency = true;
  Mitad(alfa);
  EXPECT_NEAR(img.color().a, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(img.color().r, 0.2f) << "only the alpha changes";
  // The option is read when a value is written, not fixed when the play starts: switched off in
  // mid-play, the final write brings the whole colour.
  alfa.onlyTransparency = false;
  alfa.StopAnim();
  EXPECT_EQ(img.color(), Color(0, 0, 1, 0));

  auto& relleno = pieza->AddComponent<AnimImageFillPlayer>();
  relleno.targetImage = &img;
  relleno.startFill = 0;
  relleno.endFill = 1;
  Mitad(relleno);
  EXPECT_NEAR(img.fillAmount(), 0.5f, 0.03f);

  Object& etiqueta = scene->CreateObject("Etiqueta", canvas);
  etiqueta.AddComponent<RectTransform>();
  auto& texto = etiqueta.AddComponent<Text>();
  auto& color = etiqueta.AddComponent<AnimTextColorPlayer>();
  color.targetRichText = &texto;  // no plain text: the rich label takes it
  color.startValue = Color(0, 0, 0, 1);
  color.endValue = Color(1, 1, 1, 1);
  color.PlayAnim(AnimationSO::Linear(1.f));
  color.StopAnim();
  EXPECT_EQ(texto.color(), Color(1, 1, 1, 1));

  auto& grupo = pieza->AddComponent<CanvasGroup>();
  grupo.SetAlpha(0.3f);
  // Switched off before the player is added, so that switching on happens after the group's alpha
  // and the player's target are both set.
  pieza->SetActive(false);
  auto& fundido = pieza->AddComponent<AnimCanvasGroupPlayer>();
  fundido.targetCG = &grupo;
  pieza->SetActive(true);
  EXPECT_FLOAT_EQ(fundido.currentAlpha, 0.3f) << "recorded when switched on";
}

TEST_F(UiPlayersTest, AnimatedShineFollowsItsValueAndLeavesTheRestToTheMaterial) {
  Object& o = scene->CreateObject("Brillo");
  auto& sr = o.AddComponent<SpriteRenderer>();
  sr.SetPicture("test/white-square");
  // Set before the component arrives, to show that it keeps a width already on the material.
  sr.material().SetFloat("_ShineWidth", 0.5f);
  auto& shine = o.AddComponent<ShineEffectWithAnim>();
  Frame();
  Material& m = *shine.GetMaterial();
  EXPECT_EQ(m.GetVector("_Rect"), (Vector4{0, 0, 1, 1}));
  // Set by hand here, as an animation would do; the component copies it to the material on the
  // next frame.
  shine.currentPercentage = 0.3f;
  Frame();
  EXPECT_FLOAT_EQ(m.GetFloat("_ShinePercentage"), 0.3f);
  EXPECT_FLOAT_EQ(m.GetFloat("_ShineWidth"), 0.5f) << "its own width is not forced on the material";
  // Unlike ShineEffect, this component leaves the show switch unset on the material.
  EXPECT_FALSE(m.HasFloat("_ShowShine"));
  o.SetActive(false);
  shine.currentPercentage = 0.9f;
  Frame();
  EXPECT_FLOAT_EQ(m.GetFloat("_ShinePercentage"), 0.3f) << "not while switched off";
}

}  // namespace
