// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/PajaroController.h"

#include <cmath>

#include "gameplay/CapasNivel.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ShapeController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Random starting phases keep birds that start together from moving in step. Height is taken in
// world space but position in local space, because the bob in Update mixes the two.
void PajaroController::Start() {
  _angulo = {0, 0, transform().localRotation()};
  _fase = platform::Random::Range(0.f, 3.f);
  _faseVertical = platform::Random::Range(0.f, 3.f);
  _twopi = 6.2831855f;
  _alturaInicio = transform().position().y;
  _posicion = transform().localPosition();
  DefineOperation("SetMovimientoVerticalOn", [this] { SetMovimientoVertical(true); });
  DefineOperation("SetMovimientoVerticalOff", [this] { SetMovimientoVertical(false); });
}

void PajaroController::OnTriggerEnter(platform::Collider& other) {
  const int capa = other.gameObject().layer();
  if (capa == kCapaDespertar) _activo = true;
  if (capa == kCapaRetirar) _activo = false;
  // A bird costs life like every other hazard, awake or not.
  if (capa == kCapaJugador)
    if (LevelManager* lm = LevelManager::Instance()) lm->Penalizar(false);
}

// Takes the current place as the new anchor, so a later bob centres on where the bird is now. The
// phase carries on from its last value.
void PajaroController::SetMovimientoVertical(bool activar) {
  _alturaInicio = transform().position().y;
  _posicion = transform().localPosition();
  _movimientoVertical = activar;
}

void PajaroController::Update() {
  if (!_activo) return;
  const float dt = platform::Time::DeltaTime();
  if (!_movimientoVertical) {
    // At 3 radians per second a full swing takes about 2.1 seconds. Subtracting a turn keeps the
    // overshoot, so 6.30 becomes about 0.017 and the motion stays smooth.
    _fase += 3 * dt;
    if (_fase > _twopi) _fase -= _twopi;
    transform().SetLocalRotation(_amplitud * std::sin(_fase));
  } else {
    _faseVertical += 2 * dt;
    if (_faseVertical > _twopi) _faseVertical -= _twopi;
    // Bobs about the height it had when bobbing began, whatever its holder's height.
    platform::Vector3 p = transform().position();
    p.y = _alturaInicio + _amplitudVertical * std::sin(_faseVertical);
    transform().SetPosition(p);
    p = transform().localPosition();
    // Reading back the local position converts the world height into the holder's space. Restoring
    // local x and z lets the bird keep travelling with its holder.
    transform().SetLocalPosition({_posicion.x, p.y, _posicion.z});
  }
}

}  // namespace kelvora
