// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/RotateAround.h"

#include <cmath>
#include <numbers>

#include "platform/scene/Object.h"

namespace kelvora {

// Turns the offset from the centre by m_rotationSpeed degrees on each physics step and adds it
// back to the centre's current position, so the object follows a centre that moves; without a
// centre it stays put.
void RotateAround::FixedUpdate() {
  if (!rotateAroundThis) return;
  const platform::Vector3 c = rotateAroundThis->transform().position();
  platform::Vector3 d = transform().position() - c;
  // Positive angles turn anticlockwise about the axis; clockwise negates the axis.
  const float grados = clockwise ? -m_rotationSpeed : m_rotationSpeed;
  const float a = grados * std::numbers::pi_v<float> / 180.f;
  const float cs = std::cos(a), sn = std::sin(a);
  switch (rotateAroundThisAxis) {
    case Axis::XAxis: d = {d.x, d.y * cs - d.z * sn, d.y * sn + d.z * cs}; break;
    case Axis::YAxis: d = {d.x * cs + d.z * sn, d.y, -d.x * sn + d.z * cs}; break;
    // Clockwise by 90 degrees, an offset of (2, 0, 0) becomes (0, -2, 0).
    case Axis::ZAxis: d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs, d.z}; break;
  }
  transform().SetPosition(c + d);
  transform().SetRotation(0);
}

}  // namespace kelvora
