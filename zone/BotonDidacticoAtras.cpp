// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/BotonDidacticoAtras.h"

#include "core/Manager.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

// Looks up the scene's Manager and the Animator on the same object once; after that a touch and
// the back key, polled each frame, both run Atras, which uses whichever of the two was found.
void BotonDidacticoAtras::Start() {
  // The scene's controller is the one object carrying a Manager.
  for (auto& o : gameObject().scene().objects())
    if (Manager* m = o->GetComponent<Manager>()) {
      _manager = m;
      // Stays null when that object has no Animator; Atras then only tells the manager.
      _didacticoAnimator = o->GetComponent<platform::Animator>();
      break;
    }
}

void BotonDidacticoAtras::Atras() {
  if (_manager) _manager->EmpezarSalida();
  if (_didacticoAnimator) _didacticoAnimator->SetTrigger("Back");
}

void BotonDidacticoAtras::Update() {
  if (platform::Input::BackPressed()) Atras();
}

void BotonDidacticoAtras::OnTouched() { Atras(); }

}  // namespace kelvora
