// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/CapaFX.h"

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Reads both fields once, so changing them later does not move the effect; an object without one
// is left alone.
void CapaFX::Start() {
  auto* fx = gameObject().GetComponent<platform::ParticleEffect>();
  if (!fx) return;
  fx->SetSortingLayerName(NombreDeCapa);
  fx->SetSortingOrder(OrdenEnCapa);
}

}  // namespace kelvora
