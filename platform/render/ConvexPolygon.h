// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small convex polygon in picture space (0..1 from the bottom-left corner), cut by half-planes:
// crops, fills and shine bands are all the unit square with a few cuts.
#include <vector>

#include "platform/math/Vector2.h"

namespace kelvora::platform {

class ConvexPolygon {
public:
  /// The unit square, counter-clockwise from (0, 0).
  static ConvexPolygon UnitSquare();
  static ConvexPolygon FromRect(Vector2 min, Vector2 max);
  explicit ConvexPolygon(std::vector<Vector2> points) : points_(std::move(points)) {}

  /// Keeps the part where a*x + b*y <= c.
  ConvexPolygon& Clip(float a, float b, float c);
  bool empty() const { return points_.size() < 3; }
  const std::vector<Vector2>& points() const { return points_; }
  float Area() const;

private:
  std::vector<Vector2> points_;
};

}  // namespace kelvora::platform
