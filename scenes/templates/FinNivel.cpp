// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/templates/FinNivel.h"

#include <memory>

#include "gameplay/CartelFinal.h"
#include "platform/scene/Object.h"
#include "scenes/templates/Animacion.h"
#include "scenes/templates/Piezas.h"

namespace kelvora::plantillas {
namespace {

// "Girar": the board turns round three times like a coin, slowing down, with a hop.
std::shared_ptr<const platform::AnimatorController> ControladorCartel() {
  static const auto c = [] {
    auto ctl = std::make_shared<platform::AnimatorController>("CartelFinal");
    ctl->AddTrigger("Girar");
    auto girar = AnimationClip::Make(1.6f, false);
    girar->Track("Tablero", AnimatedProperty::ScaleX,
                 AnimationCurve({{0, 1}, {0.12f, -1}, {0.24f, 1}, {0.4f, -1}, {0.6f, 1}, {0.88f, -1}, {1.2f, 1}, {1.6f, 1}}))
        .Track("Tablero", AnimatedProperty::PositionY, AnimationCurve({{0, 0}, {0.3f, 0.35f}, {0.9f, 0.1f}, {1.2f, 0}}));
    ctl->AddState("Quieto", nullptr).AddState("Girar", girar);
    ctl->AddAnyStateTransition("Girar").WhenTrigger("Girar");
    return std::shared_ptr<const platform::AnimatorController>(ctl);
  }();
  return c;
}

}  // namespace

platform::Template MarcadorFin() {
  return {"FinNivel", [](Object& root) {
            Caja(root, {1, 12}, kCapaFin);
            // The pole stands on the ground with its flag; the sign a little ahead of it, so
            // the hero sees it spin before the level ends.
            Dibujo(Hijo(root, "Bandera", {0, -3.5f + 1.2f, 0}), "gameplay/marcador-fin", "Game", 12);
            Object& cartel = Hijo(root, "Cartel", {-1.8f, -3.5f + 1.3f, 0});
            cartel.AddComponent<platform::Animator>(ControladorCartel());
            Dibujo(Hijo(cartel, "Tablero"), "gameplay/cartel-final", "Game", 11);
            Object& sensor = Hijo(cartel, "Sensor", {0, 3.5f, 0});
            Caja(sensor, {0.8f, 12}, kCapaCartel);
            sensor.AddComponent<CartelFinal>();
          }};
}

}  // namespace kelvora::plantillas
