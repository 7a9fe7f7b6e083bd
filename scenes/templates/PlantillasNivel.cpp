#include "scenes/templates/PlantillasNivel.h"

#include <memory>

#include "gameplay/Peligro.h"
#include "gameplay/PeligroTerrestreScript.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {
namespace {

using platform::AnimatedProperty;
using platform::AnimationClip;
using platform::AnimationCurve;
using platform::Object;

// The ground animal shows the animal of the selected witch: one child picture per witch.
std::shared_ptr<const platform::AnimatorController> ControladorGato() {
  static const auto c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>("PeligroTerrestre");
    ctl->AddInteger("NumeroBruja", 1);
    for (int b = 1; b <= 6; ++b) {
      auto clip = AnimationClip::Make(0.5f, true);
      for (int k = 1; k <= 6; ++k)
        clip->Track("Animal" + std::to_string(k), AnimatedProperty::Active, AnimationCurve::Constant(0, 0.5f, k == b ? 1.f : 0.f));
      // A little trot.
      clip->Track("Animal" + std::to_string(b), AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.25f, 0.12f}, {0.5f, 0}}));
      ctl->AddState("Bruja" + std::to_string(b), clip);
    }
    for (int b = 1; b <= 6; ++b) ctl->AddAnyStateTransition("Bruja" + std::to_string(b)).WhenEquals("NumeroBruja", b);
    return std::shared_ptr<const platform::AnimatorController>(ctl);
  }();
  return c;
}

std::shared_ptr<const platform::AnimatorController> ControladorPajaro() {
  static const auto c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>("Pajaro");
    auto clip = AnimationClip::Make(0.3f, true);
    clip->Track("Ala1", AnimatedProperty::Active, AnimationCurve::Steps({{0, 1}, {0.15f, 0}}))
        .Track("Ala2", AnimatedProperty::Active, AnimationCurve::Steps({{0, 0}, {0.15f, 1}}));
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
            cuerpo.AddComponent<PeligroTerrestreScript>();
            for (int k = 1; k <= 6; ++k)
              Dibujo(Hijo(cuerpo, "Animal" + std::to_string(k)), "gameplay/peligros/animal-" + std::to_string(k), "Game", 15);
          }};
}

platform::Template Pajaro() {
  return {"PeligroPajaro", [](Object& root) {
            Object& cuerpo = Hijo(root, "Cuerpo");
            Caja(cuerpo, {0.9f, 0.7f}, kCapaPeligro);
            cuerpo.AddComponent<Peligro>();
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
            Dibujo(cuerpo, "gameplay/peligros/bruja", "Game", 15);
          }};
}

platform::Template MarcadorFin() {
  return {"FinNivel", [](Object& root) {
            Caja(root, {1, 12}, kCapaFin);
            // The pole stands on the ground with its flag; the sign beside it.
            Dibujo(Hijo(root, "Bandera", {0, -3.5f + 1.2f, 0}), "gameplay/marcador-fin", "Game", 12);
            Dibujo(Hijo(root, "Cartel", {1.6f, -3.5f + 1.3f, 0}), "gameplay/cartel-final", "Game", 11);
          }};
}

platform::Template MarcadorRepetir() {
  return {"RepetirNivel", [](Object& root) {
            Caja(root, {1, 12}, kCapaRepetir);
            Dibujo(Hijo(root, "Insignia", {0, 0, 0}), "gameplay/marcador-repetir", "Game", 12);
          }};
}

platform::Template Efecto(const std::string& nombre, const std::string& picture, platform::Color color, int cantidad,
                          float tamanno, float velocidad) {
  return {nombre, [=](Object& root) {
            auto& fx = root.AddComponent<platform::ParticleEffect>();
            fx.SetPicture(picture);
            fx.settings.duration = 0.1f;
            fx.settings.emissionRate = 0;
            fx.settings.burstCount = cantidad;
            fx.settings.lifetime = 0.7f;
            fx.settings.startSpeed = velocidad;
            fx.settings.startSize = tamanno;
            fx.settings.endSize = tamanno * 0.3f;
            fx.settings.startColor = color;
            fx.settings.endColor = color.WithAlpha(0);
            fx.settings.gravity = 2;
            fx.settings.maxParticles = cantidad;
          }};
}

}  // namespace kelvora::plantillas
