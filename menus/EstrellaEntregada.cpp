// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/EstrellaEntregada.h"

#include <algorithm>

#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Drives a star's flight as an interpolation over frames. Awake fixes the target and draws a
// random sway and spin; Entregar records where and how big the star is at that moment and raises
// _volando; Update then advances _progreso and, at 1, lowers the flag, hides the sprite and plays
// the particles. Without a frame object the target is the star's own place.
void EstrellaEntregada::Awake() {
  _sr = gameObject().GetComponent<platform::SpriteRenderer>();
  if (_sr) _sr->SetSortingLayerName("FX");
  if (ParticulasLlegada) ParticulasLlegada->SetSortingLayerName("FX");
  const platform::Vector3 propia = transform().position();
  if (platform::Object* marco = platform::Object::FindIncludingInactive("MarcoEstrellas")) {
    const platform::Vector3 m = marco->transform().position();
    // The star keeps its own z, so the flight changes x and y but not its depth.
    _posDestino = {m.x, m.y, propia.z};
  } else {
    _posDestino = propia;
  }
  _variacion = platform::Random::Range(-2.f, 2.f) * 4;
  _rotacion = platform::Random::Range(-360.f, 360.f);
}

void EstrellaEntregada::Entregar() {
  if (_sr) _sr->SetEnabled(true);
  _posOrigen = transform().position();
  _tamOrigen = transform().localScale();
  _volando = true;
}

void EstrellaEntregada::Update() {
  if (!_volando) return;
  const float dt = platform::Time::DeltaTime();
  // At 1.1 per second the flight lasts 1 / 1.1, about 0.91 s; the cap keeps a long frame from
  // overshooting the target.
  _progreso = std::min(1.f, _progreso + 1.1f * dt);
  const float q = _progreso;
  // The sway factor q * (1 - q) is 0 at both ends and 0.25 halfway, so a _variacion of 8 bulges 2
  // units sideways and still lands exactly.
  transform().SetPosition(_posOrigen + (_posDestino - _posOrigen) * q + platform::Vector3{1, 0, 0} * (_variacion * q * (1 - q)));
  transform().SetLocalScale(_tamOrigen + (_tamDestino - _tamOrigen) * q);
  transform().Rotate(_rotacion * dt);
  if (_progreso >= 1) {
    _volando = false;
    if (_sr) _sr->SetEnabled(false);
    if (ParticulasLlegada) ParticulasLlegada->Play();
  }
}

}  // namespace kelvora
