// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/BarraProgreso.h"

#include <algorithm>

#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {

using platform::SpriteRenderer;

// Ties a fill bar to its scene objects. Start gives the parent's object, scale and sprite to the
// pulse state, ActualizaBarra passes on a new target, and Update advances the fill by frame time.
// The fill state itself lives in _relleno.
SpriteRenderer* BarraProgreso::Relleno() const { return Barra ? Barra->GetComponent<SpriteRenderer>() : nullptr; }

void BarraProgreso::Start() {
  if (SpriteRenderer* sr = Relleno()) {
    sr->SetSortingLayerName("HUD");
    sr->SetSortingOrder(OrderInLayer);
  }
  if (platform::Transform* p = transform().parent()) {
    _relleno.palpito.padre = &p->gameObject();
    // The scale found here is recorded as the normal one, so the parent should be at its resting
    // size by Start.
    _relleno.palpito.escalaNormal = p->localScale();
    _relleno.palpito.caldero = p->gameObject().GetComponent<SpriteRenderer>();
  }
}

void BarraProgreso::ActualizaBarra(float p, bool inmediato) {
  // Only the top is capped: 1.3 becomes 1, while -0.2 passes through.
  _relleno.Fijar(std::min(p, 1.f), inmediato, transform(), Relleno(), Celebracion.Get());
  if (SpriteRenderer* sr = Relleno()) sr->SetEnabled(true);
}

void BarraProgreso::Update() { _relleno.Avanzar(platform::Time::DeltaTime(), VelocidadCrecimiento, transform(), Relleno()); }

}  // namespace kelvora
