// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/AnclaInferior.h"

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace kelvora {

// Changes only the local height, once, and leaves the object where it is when there is no main
// camera.
void AnclaInferior::Start() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) return;
  platform::Vector3 p = transform().localPosition();
  // Half a view of 5 and an `Alto` of 2 give -5 + 1 = -4.
  p.y = -cam->halfExtents().y + Alto / 2;
  transform().SetLocalPosition(p);
}

}  // namespace kelvora
