// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/Peligros.h"

#include <memory>
#include <string>

#include "gameplay/PajaroController.h"
#include "gameplay/Peligro.h"
#include "gameplay/PeligroTerrestreScript.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Animacion.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {
namespace {

// The ground animal shows the animal of the selected witch: one child picture per witch, each
// trotting with a little hop and a rock of its body.
std::shared_ptr<const platform::AnimatorController> ControladorGato() {
  // The controller is built on the first call and then shared by every ground animal, so nothing
  // may change it per object; the pointer to const keeps that rule. A static local is initialised
  // once, even when several threads arrive together.
  static const auto c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>("PeligroTerrestre");
    ctl->AddInteger("NumeroBruja", 1);
    for (int b = 1; b <= 6; ++b) {
      auto clip = AnimationClip::Make(0.5f, true);
      const std::string animal = "Animal" + std::to_string(b);
      // Each clip writes the Active flag of all six pictures, not just its own, so that a change
      // of state also hides the animal shown before. For b = 3 the constants are 0, 0, 1, 0, 0, 0.
      for (int k = 1; k <= 6; ++k)
        clip->Track("Animal" + std::to_string(k), AnimatedProperty::Active, AnimationCurve::Constant(0, 0.5f, k == b ? 1.f : 0.f));
      // The first and last key of each track hold the same value, so the half-second loop closes
      // without a jump: the height, for one, goes 0, 0.14, 0.
      clip->Track(animal, AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.25f, 0.14f}, {0.5f, 0}}))
          .Track(animal, AnimatedProperty::RotationZ, AnimationCurve({{0, -4}, {0.25f, 4}, {0.5f, -4}}))
          .Track(animal, AnimatedProperty::ScaleY, AnimationCurve({{0, 0.94f}, {0.25f, 1.04f}, {0.5f, 0.94f}}));
      ctl->AddState("Bruja" + std::to_string(b), clip);
    }
    // The transitions are added once all six states exist, since each names its target by text.
    // NumeroBruja = 4 leads to Bruja4 from whatever state is current; a value outside 1 to 6
    // matches none of them.
    for (int b = 1; b <= 6; ++b) ctl->AddAnyStateTransition("Bruja" + std::to_string(b)).WhenEquals("NumeroBruja", b);
    return std::shared_ptr<const platform::AnimatorController>(ctl);
  }();
  return c;
}

// Wings up and down, four beats a second.
std::shared_ptr<const platform::AnimatorController> ControladorPajaro() {
  static const auto c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>("Pajaro");
    auto clip = AnimationClip::Make(0.26f, true);
    // Both tracks switch at 0.13, half the clip, with opposite values, so exactly one wing picture
    // is on at a time. Moving one key without the other would show both or neither.
    clip->Track("Ala1", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.13f, 0}}))
        .Track("Ala2", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.13f, 1}}));
    ctl->AddState("Volar", clip);
    return std::shared_ptr<const platform::AnimatorController>(ctl);
  }();
  return c;
}

// The witch's broom shivers while she flies; her bob and tilt come from her hazard component.
std::shared_ptr<const platform::AnimatorController> ControladorBruja() {
  static const auto c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>("BrujaPeligro");
    auto clip = AnimationClip::Make(0.6f, true);
    // The tracks move the child "Dibujo" and leave "Cuerpo" alone, so the shiver adds to whatever
    // motion the body gets and does not overwrite it.
    clip->Track("Dibujo", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.3f, 0.08f}, {0.6f, 0}}))
        .Track("Dibujo", AnimatedProperty::ScaleX, AnimationCurve({{0, 1}, {0.3f, 1.03f}, {0.6f, 1}}));
    ctl->AddState("Volar", clip);
    return std::shared_ptr<const platform::AnimatorController>(ctl);
  }();
  return c;
}

}  // namespace

platform::Template Gato() {
  return {"PeligroGato", [](Object& root) {
            Object& cuerpo = Hijo(root, "Cuerpo", {0, 0.6f, 0});
            Caja(cuerpo, {1.2f, 0.9f}, kCapaPeligro);
            cuerpo.AddComponent<Peligro>();
            cuerpo.AddComponent<platform::Animator>(ControladorGato());
            // Witch 1's cat is also a piece of the animal minigame.
            cuerpo.AddComponent<PeligroTerrestreScript>().AnimalesComoPieza = {1};
            // The body stands 0.6 above the root and the shadow 0.6 below the body, which puts the
            // shadow at the root's own height. Order 14 keeps it behind the animals at 15.
            Dibujo(Hijo(cuerpo, "Sombra", {0, -0.6f, 0}), "gameplay/sombra", "Game", 14, platform::Color(1, 1, 1, 0.7f));
            // The names must match the track names in ControladorGato, Animal1 to Animal6, because
            // the clips find these children by name.
            for (int k = 1; k <= 6; ++k)
              Dibujo(Hijo(cuerpo, "Animal" + std::to_string(k)), "gameplay/peligros/animal-" + std::to_string(k), "Game", 15);
          }};
}

platform::Template Pajaro() {
  return {"PeligroPajaro", [](Object& root) {
            Object& cuerpo = Hijo(root, "Cuerpo");
            Caja(cuerpo, {0.9f, 0.7f}, kCapaPeligro);
            cuerpo.AddComponent<PajaroController>();
            cuerpo.AddComponent<platform::Animator>(ControladorPajaro());
            Dibujo(Hijo(cuerpo, "Ala1"), "gameplay/peligros/pajaro-1", "Game", 15);
            Dibujo(Hijo(cuerpo, "Ala2"), "gameplay/peligros/pajaro-2", "Game", 15);
          }};
}

platform::Template BrujaVoladora() {
  return {"PeligroBruja", [](Object& root) {
            Object& cuerpo = Hijo(root, "Cuerpo");
            cuerpo.SetTag("Brujapeligro");
            Caja(cuerpo, {1.5f, 1.1f}, kCapaPeligro);
            cuerpo.AddComponent<Peligro>();
            cuerpo.AddComponent<platform::Animator>(ControladorBruja());
            Dibujo(Hijo(cuerpo, "Dibujo"), "gameplay/peligros/bruja", "Game", 15);
          }};
}

}  // namespace kelvora::plantillas
