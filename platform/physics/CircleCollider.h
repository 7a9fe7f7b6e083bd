// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A circle collider of `radius` local units around `offset`; the radius follows the larger of the
// object's world scales.
#include "platform/physics/Collider.h"

namespace kelvora::platform {

class CircleCollider : public Collider {
public:
  float radius() const { return radius_; }
  /// Negative radii log a warning and count as 0 (an empty outline).
  void SetRadius(float radius);
  bool BuildGeometry(Vector2 worldScale, ColliderGeometry& out) const override;

private:
  float radius_ = 0.5f;
};

}  // namespace kelvora::platform
