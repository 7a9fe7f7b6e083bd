// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/GirarDispositivo.h"

#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

namespace kelvora {

// LateUpdate compares the main camera's aspect with 1 and switches Aviso to match; a square screen
// counts as held correctly.
bool GirarDispositivo::mostrando() const { return Aviso && Aviso->activeSelf(); }

void GirarDispositivo::LateUpdate() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam || !Aviso) return;
  const bool vertical = cam->aspect() < 1;
  if (Aviso->activeSelf() != vertical) Aviso->SetActive(vertical);
  if (vertical) {
    // Follows the camera in x and y so the notice stays centred, and keeps its own z.
    const platform::Vector3 c = cam->transform().position();
    transform().SetPosition({c.x, c.y, transform().position().z});
  }
}

}  // namespace kelvora
