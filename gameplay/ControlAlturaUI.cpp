// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/ControlAlturaUI.h"

#include "core/KelvoraManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Start keeps the gauge on if no manager exists to name the played character; LateUpdate hands the
// height to the subclass's Seguir.
void ControlAlturaUI::Start() {
  KelvoraManager* gm = KelvoraManager::Instance();
  if (gm && gm->GetPersonaje(false) != _personaje) gameObject().SetActive(false);
}

void ControlAlturaUI::LateUpdate() {
  if (_character) Seguir(_character->transform().position().y);
}

}  // namespace kelvora
