// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/AnclaPantalla.h"

#include "platform/render/Camera.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Places its object once against the edges of the main camera's view. An axis set to Ninguno keeps
// its coordinate, and without a main camera nothing moves.
void AnclaPantalla::Start() {
  platform::Camera* cam = platform::Camera::Main();
  if (!cam) return;
  const platform::Vector2 half = cam->halfExtents();
  const platform::Vector3 c = cam->transform().position();
  platform::Vector3 p = transform().position();
  // With the camera at x 0, a half width of 8 and a distance of 1, x becomes −7.
  if (Horizontal == Borde::Izquierda) p.x = c.x - half.x + DistanciaX;
  if (Horizontal == Borde::Derecha) p.x = c.x + half.x - DistanciaX;
  if (Vertical == Borde::Arriba) p.y = c.y + half.y - DistanciaY;
  if (Vertical == Borde::Abajo) p.y = c.y - half.y + DistanciaY;
  transform().SetPosition(p);
}

}  // namespace kelvora
