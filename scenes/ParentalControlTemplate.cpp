// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/ParentalControlTemplate.h"

#include <memory>
#include <string>

#include "language/Localizator.h"
#include "online/ParentalControlButton.h"
#include "online/ParentalControlManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/Palette.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/templates/Piezas.h"

namespace kelvora {
namespace {

using plantillas::PiezaUI;

using namespace platform;
namespace Palette = platform::Palette;

// Used both for the veil's own colour and as the end of the fade in and start of the fade out, so
// the veil doesn't jump in opacity between them.
constexpr float kVeilAlpha = 0.72f;
constexpr float kFadeIn = 0.3f;
constexpr float kFadeOut = 0.25f;
// The panel fits the 1920 x 1080 reference, which every screen shape shows whole.
constexpr Vector2 kPanel{1640, 960};
constexpr float kKey = 170;
// Centre to centre distance: keys of 170 leave a gap of 15 between neighbours.
constexpr float kKeyStep = 185;
constexpr Vector2 kKeypadCentre{440, -42};
constexpr float kWordSize = 92;

Text& Label(Object& o, const std::string& key, float size, Color color) {
  auto& text = o.AddComponent<Text>();
  text.SetRichText(false);  // a plain text: shown in the current language, whatever its script
  text.SetText(key);
  text.SetFontSize(size);
  text.SetColor(color);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  // A long translation takes a second line where its room has the height for one, and only then
  // is drawn smaller: never under 70 % of its size, never outside its room.
  text.SetBestFit(true, size * 0.7f);
  o.AddComponent<Localizator>();
  return text;
}

// Makes the three states of the overlay. Paths start at the animator's object, so
// "ParentalControl/Panel" is the panel inside the view.
std::shared_ptr<const AnimatorController> Fades() {
  auto c = std::make_shared<AnimatorController>("ParentalControl");
  auto hidden = AnimationClip::Make(0.05f, false);
  // Holds the view inactive for the whole clip, so this first state keeps the gate out of sight.
  hidden->Track("ParentalControl", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.05f, 0));
  auto in = AnimationClip::Make(kFadeIn, false);
  // The view is active from the first frame, or the fade could not be seen. The panel grows from
  // 0.8 past its size to 1.04 at 0.2 s, then settles at 1 at 0.3 s.
  in->Track("ParentalControl", AnimatedProperty::Active, AnimationCurve::Constant(0, kFadeIn, 1))
      .Track("ParentalControl/Velo", AnimatedProperty::Alpha, AnimationCurve::Linear(0, 0, kFadeIn, kVeilAlpha))
      .Track("ParentalControl/Panel", AnimatedProperty::ScaleX, AnimationCurve({{0, 0.8f}, {0.2f, 1.04f}, {kFadeIn, 1}}))
      .Track("ParentalControl/Panel", AnimatedProperty::ScaleY, AnimationCurve({{0, 0.8f}, {0.2f, 1.04f}, {kFadeIn, 1}}));
  auto out = AnimationClip::Make(kFadeOut, false);
  // Active is stepped: it stays 1 while the veil clears and the panel shrinks, and drops to 0 only
  // at 0.25 s.
  out->Track("ParentalControl", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {kFadeOut, 0}}))
      .Track("ParentalControl/Velo", AnimatedProperty::Alpha, AnimationCurve::Linear(0, kVeilAlpha, kFadeOut, 0))
      .Track("ParentalControl/Panel", AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, kFadeOut, 0.8f))
      .Track("ParentalControl/Panel", AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, kFadeOut, 0.8f));
  c->AddState("Oculto", hidden).AddState("FadeIn", in).AddState("FadeOut", out);
  return c;
}

}  // namespace

void ParentalControlTemplate::Create(Scene& scene) {
  Object& gateObject = scene.CreateObject("ParentalControlManager");
  auto& gate = gateObject.AddComponent<ParentalControlManager>();
  gate.alwaysAskForControl = true;
  gate.m_animator = &gateObject.AddComponent<Animator>(Fades());
  gate.m_animator->updateMode = AnimatorUpdateMode::Unscaled;

  Object& view = scene.CreateObject("ParentalControl", &gateObject);
  view.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
  view.AddComponent<RectTransform>();
  gate.view = &view;

  // The veil takes every touch that misses the panel's buttons: the menu under it gets none.
  Object& veil = scene.CreateObject("Velo", &view);
  veil.AddComponent<RectTransform>().Stretch();
  veil.AddComponent<Image>().SetColor(Color(Palette::Outline.r, Palette::Outline.g, Palette::Outline.b, kVeilAlpha));

  Object& panel = PiezaUI(view, "Panel", {0, 0}, kPanel);
  panel.AddComponent<Image>().SetPicture("menu/panel");

  Object& back = PiezaUI(panel, "BotonAtrasControlParental", {-kPanel.x / 2 + 120, kPanel.y / 2 - 120}, {150, 150});
  back.AddComponent<Image>().SetPicture("gameplay/botones/atras");
  back.AddComponent<Button>().AddOperation(gate, "B_BackButton");

  // Across the top, beside the back button: why the gate is shown.
  // Two lines of the heading at 70 % of its size fit its room.
  gate.dynamicText = &Label(PiezaUI(panel, "Objetivo", {60, 375}, {1300, 130}), "Vincular usuario", 72,
                            Palette::TextDark);
  // Left: who it is for, what to do, and the three words.
  constexpr float column = -330;
  Label(PiezaUI(panel, "SoloAdultos", {column + 80, 280}, {720, 60}), "Solo para adultos", 40, Palette::Game(5));
  Label(PiezaUI(panel, "Instrucciones", {column, 205}, {880, 70}), "Pulsa estos números en orden:", 40,
        Palette::TextDark);
  for (int i = 0; i < 3; ++i) {
    Object& plate = PiezaUI(panel, "Placa" + std::to_string(i), {column, 70 - 180.f * static_cast<float>(i)}, {760, 150});
    plate.AddComponent<Image>().SetPicture("control-parental/placa");
    Object& word = scene.CreateObject("Palabra" + std::to_string(i), &plate);
    word.AddComponent<RectTransform>().Stretch();
    Text& text = Label(word, "", kWordSize, Palette::TextLight);
    gate.textToPress[static_cast<std::size_t>(i)] = &text;
  }

  // Right: the keypad, 1 to 9 in three rows as on a phone, 0 below the 8.
  Object& keypad = PiezaUI(panel, "Teclado", kKeypadCentre, {3 * kKeyStep, 4 * kKeyStep});
  for (int n = 0; n <= 9; ++n) {
    const int row = n == 0 ? 3 : (n - 1) / 3;
    const int col = n == 0 ? 1 : (n - 1) % 3;
    const Vector2 at{(static_cast<float>(col) - 1) * kKeyStep, (1.5f - static_cast<float>(row)) * kKeyStep};
    Object& key = PiezaUI(keypad, "Tecla" + std::to_string(n), at, {kKey, kKey});
    key.AddComponent<Image>().SetPicture("control-parental/tecla");
    key.AddComponent<Button>();
    auto& pcb = key.AddComponent<ParentalControlButton>();
    pcb.parentalControl = &gate;
    pcb.number = n;
    Object& digit = scene.CreateObject("Numero", &key);
    digit.AddComponent<RectTransform>().Stretch();
    auto& text = digit.AddComponent<Text>();
    text.SetRichText(false);
    text.SetText(std::to_string(n));
    text.SetFontSize(96);
    text.SetColor(Palette::TextLight);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetWrap(false);
    text.SetRaycastTarget(false);
  }
  view.SetActive(false);
}

}  // namespace kelvora
