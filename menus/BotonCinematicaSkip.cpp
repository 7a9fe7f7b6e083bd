// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonCinematicaSkip.h"

#include "menus/CinematicaManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Sets the film manager's fade target to 1. The manager is looked up on waking, and again at the
// touch if still missing.
void BotonCinematicaSkip::Awake() {
  if (platform::Object* o = platform::Object::Find("CinematicaManager")) _cm = o->GetComponent<CinematicaManager>();
}

void BotonCinematicaSkip::Pulsar() {
  if (!_cm) Awake();
  if (_cm) _cm->_fundidoObjetivo = 1;
}

}  // namespace kelvora
