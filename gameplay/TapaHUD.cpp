// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/TapaHUD.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "platform/ui/TouchAreas.h"

namespace kelvora {

// Runs each time the component is enabled and only switches things off; nothing here turns them
// back on. Empty references in either list are skipped.
void TapaHUD::OnEnable() {
  const bool si = false;
  for (auto& o : Ocultar)
    if (o) o->SetActive(si);
  for (auto& o : Botones) {
    if (!o) continue;
    for (platform::Collider* c : o->GetComponents<platform::Collider>()) c->SetEnabled(si);
    for (platform::TouchTarget* t : o->GetComponents<platform::TouchTarget>()) t->SetEnabled(si);
  }
}

}  // namespace kelvora
