// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/ContadorEstrellas.h"

#include <cmath>
#include <string>

#include "core/DataManager.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Shows the sum of a provisional and a definitive star count, with both setters redrawing through
// Mostrar. A new provisional count also starts a pulse, which Update advances frame by frame until
// the resting scale is back. That resting scale is read once in Awake, so pulses start from and
// end at the same size.
void ContadorEstrellas::Awake() {
  NumeroEstrellas = gameObject().GetComponentInChildren<platform::TextMesh>(true);
  _escalaNormal = transform().localScale();
  if (Celebracion) Celebracion->SetSortingLayerName("FX");
  _estrellasDefinitivas = DataManager::GetEstrellas();
  Mostrar();
}

void ContadorEstrellas::Mostrar() {
  if (!NumeroEstrellas) return;
  NumeroEstrellas->SetTopColor(_estrellasProvisionales > 0 ? platform::Color::Hex(0x52C86E) : platform::Color::Hex(0x2B2D42));
  NumeroEstrellas->SetText(std::to_string(_estrellasProvisionales + _estrellasDefinitivas));
}

void ContadorEstrellas::SetEstrellasProvisionales(int cantidad) {
  if (cantidad == _estrellasProvisionales) return;
  _estrellasProvisionales = cantidad;
  Mostrar();
  if (Celebracion) Celebracion->Play();
  // A change during a pulse lets it run on rather than restart; only the number and the burst
  // follow.
  if (!_palpito) {
    _palpito = true;
    _tiempoPalpito = 0;
    transform().SetLocalScale(_escalaNormal);
  }
}

void ContadorEstrellas::SetEstrellasDefinitivas(int cantidad) {
  _estrellasDefinitivas = cantidad;
  Mostrar();
}

void ContadorEstrellas::Update() {
  if (!_palpito) return;
  _tiempoPalpito += platform::Time::DeltaTime();
  if (_tiempoPalpito >= 0.5f) {
    transform().SetLocalScale(_escalaNormal);
    _palpito = false;
    return;
  }
  // The factor peaks halfway: 1.0 at 0 s, 1.10 at 0.1 s (1.25 − 0.15), 1.25 at 0.25 s.
  transform().SetLocalScale(_escalaNormal * (1.25f - std::abs(_tiempoPalpito - 0.25f)));
}

}  // namespace kelvora
