// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BrujaFX.h"

#include "platform/render/ParticleEffect.h"

namespace kelvora {

// Gives the dust effect its sorting order on waking and plays it on request; without an effect
// both steps do nothing.
BrujaFX::BrujaFX() { DefineOperation("LanzaPolvo", [this] { LanzaPolvo(); }); }

void BrujaFX::Awake() {
  if (FXPolvo) FXPolvo->SetSortingOrder(OrderInLayer);
}

void BrujaFX::LanzaPolvo() {
  if (FXPolvo) FXPolvo->Play();
}

}  // namespace kelvora
