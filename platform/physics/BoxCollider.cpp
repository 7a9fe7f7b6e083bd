// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace kelvora::platform {

// Turns a size and offset into a four-cornered outline scaled to the world but not yet rotated or
// moved.
void BoxCollider::SetSize(Vector2 size) {
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  ShapeChanged();
}

bool BoxCollider::BuildGeometry(Vector2 worldScale, ColliderGeometry& out) const {
  float hx = 0.5f * std::fabs(size_.x * worldScale.x);
  float hy = 0.5f * std::fabs(size_.y * worldScale.y);
  // Written as a negated >= so that NaN extents are rejected too.
  if (!(hx >= ColliderGeometry::kMinExtent && hy >= ColliderGeometry::kMinExtent)) return false;
  Vector2 c{offset().x * worldScale.x, offset().y * worldScale.y};
  out.circle = false;
  out.axisBox = true;
  // Counter-clockwise order, which Collider::OverlapPoint needs.
  out.pieces = {{{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}}};
  return true;
}

}  // namespace kelvora::platform
