// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A polygon collider from an outline in the object's local units (plus `offset`). The outline
// is used as its convex hull (a concave outline logs a warning); any number of points.
#include <vector>

#include "platform/physics/Collider.h"

namespace kelvora::platform {

class PolygonCollider : public Collider {
public:
  const std::vector<Vector2>& points() const { return points_; }
  /// Fewer than 3 distinct points log a warning and leave the outline empty.
  void SetPoints(std::vector<Vector2> points);
  bool BuildGeometry(Vector2 worldScale, ColliderGeometry& out) const override;

private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace kelvora::platform
