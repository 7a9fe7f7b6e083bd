// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

// Keeps the radius non-negative and builds a scaled circle, whose rotation and position the base
// class applies later.
void CircleCollider::SetRadius(float radius) {
  // The negated test catches NaN as well as negative values.
  if (!(radius >= 0)) {
    Log::Warning("CircleCollider: radius " + std::to_string(radius) + " on \"" +
                 gameObject().name() + "\" counts as 0");
    radius = 0;
  }
  radius_ = radius;
  ShapeChanged();
}

bool CircleCollider::BuildGeometry(Vector2 worldScale, ColliderGeometry& out) const {
  // A circle cannot become an ellipse: radius 0.5 under scale (2, 3) gives 1.5.
  float r = radius_ * std::max(std::fabs(worldScale.x), std::fabs(worldScale.y));
  if (!(r >= ColliderGeometry::kMinExtent)) return false;
  out.circle = true;
  out.center = {offset().x * worldScale.x, offset().y * worldScale.y};
  out.radius = r;
  return true;
}

}  // namespace kelvora::platform
