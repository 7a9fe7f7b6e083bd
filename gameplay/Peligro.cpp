// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/Peligro.h"

#include <cmath>

#include "gameplay/CapasNivel.h"
#include "gameplay/LevelManager.h"
#include "gameplay/ShapeController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::Object;

// Carries a hazard along x by moving Soporte(), which is the parent transform or, without one, its
// own. Start records the starting pose and picks speed and sway by tag. OnTriggerEnter then
// switches _activo by the zone's layer, and Update moves the holder only while it is set.
platform::Transform& Peligro::Soporte() {
  platform::Transform* p = transform().parent();
  return p ? *p : transform();
}

void Peligro::Start() {
  if (Object* o = Object::Find("LevelManager")) _lm = o->GetComponent<LevelManager>();
  _anguloInicial = Soporte().rotation();
  _posInicial = Soporte().position();
  if (gameObject().CompareTag("Brujapeligro")) {
    _velocidad = 1.1f;
    _bamboleo = true;
  } else {
    _velocidad = -2;
  }
}

void Peligro::OnTriggerEnter(platform::Collider& other) {
  switch (other.gameObject().layer()) {
    case kCapaJugador:
      if (_lm) _lm->Penalizar(false);
      break;
    case kCapaDespertar:
      _activo = true;
      break;
    case kCapaRetirar:
      _activo = false;
      if (_lm) Soporte().SetPosition({_lm->_GetAvance() - 25, _posInicial.y, _posInicial.z});
      break;
    default:
      break;
  }
}

void Peligro::Update() {
  if (!_activo) return;
  platform::Transform& soporte = Soporte();
  _posicion = soporte.position();
  _posicion.x += _velocidad * platform::Time::DeltaTime();
  if (_bamboleo) {
    // The sway is computed from the starting pose, not added to the last one, so it cannot drift:
    // s of 1 gives 1 unit up and 15 degrees, s of -1 the reverse.
    const float s = std::sin(2 * platform::Time::TimeSinceLevelLoad());
    _posicion.y = _posInicial.y + s;
    soporte.SetRotation(_anguloInicial + 15 * s);
  }
  soporte.SetPosition(_posicion);
}

}  // namespace kelvora
