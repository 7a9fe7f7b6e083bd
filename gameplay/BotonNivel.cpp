// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/BotonNivel.h"

#include "gameplay/LevelManager.h"

namespace kelvora {

// Looks the level manager up at each touch; without one the touch does nothing.
void BotonNivel::OnTouched() {
  if (LevelManager* lm = LevelManager::Instance()) lm->CallOperation(Operacion);
}

}  // namespace kelvora
