// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/LevelEnder.h"

#include "core/KelvoraManager.h"
#include "gameplay/CapasNivel.h"
#include "gameplay/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::Object;

// Passes the hero's contacts with the two marker layers on to the level manager found in Start;
// without one, contacts are ignored.
void LevelEnder::Start() {
  if (Object* o = Object::Find("LevelManager")) _lm = o->GetComponent<LevelManager>();
  if (Object::Find("GameManager")) _gm = KelvoraManager::Instance();
}

void LevelEnder::OnTriggerEnter(platform::Collider& other) {
  if (!_lm) return;
  const int capa = other.gameObject().layer();
  if (capa == kCapaFin) {
    _lm->EndLevel();
  } else if (capa == kCapaRepetir) {
    // Ends the bonus run, otherwise the level goes round.
    _lm->RepetirLevel();
    // The marker takes this detector's own height and depth, so it is in the hero's path when it
    // comes round again.
    const platform::Vector3 aqui = transform().position();
    other.gameObject().transform().SetPosition({_lm->_GetAvance() - 25, aqui.y, aqui.z});
  }
}

}  // namespace kelvora
