// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/ToquesZona.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

namespace kelvora {
using platform::Input;
using platform::Touch;
using platform::TouchPhase;

// Matches touches to scene objects by casting each new finger's world point into the 2D physics.
// Only the collider hit counts, compared by object identity, so an object covered by another gets
// no finger.
std::vector<int> ToquesZona::NuevosSobre(const platform::Object& objeto) {
  std::vector<int> dedos;
  for (const Touch& t : Input::Touches()) {
    if (t.phase != TouchPhase::Began) continue;
    const platform::Vector3 w = Mundo(t.position);
    platform::RaycastHit hit = platform::Physics2D::GetRayIntersection({w.x, w.y});
    if (hit.collider && &hit.collider->gameObject() == &objeto) dedos.push_back(t.fingerId);
  }
  return dedos;
}

const Touch* ToquesZona::Dedo(int fingerId) {
  // A finger lifted or cancelled this frame is still listed, but already counts as gone.
  for (const Touch& t : Input::Touches())
    if (t.fingerId == fingerId) return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled ? nullptr : &t;
  return nullptr;
}

platform::Vector3 ToquesZona::Mundo(platform::Vector2 pantalla) {
  platform::Camera* cam = platform::Camera::Main();
  // Without a main camera the result is a default point, not an error.
  if (!cam) return {};
  platform::Vector3 w = cam->ScreenToWorld(pantalla);
  w.z = 0;
  return w;
}

}  // namespace kelvora
