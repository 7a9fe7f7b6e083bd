// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A collider's outline in its object's frame (the object's world position and rotation), with the
// object's world scale already applied. Colliders describe themselves with it; physics turns it
// into Box2D shapes.
#include <vector>

#include "platform/math/Vector2.h"

namespace kelvora::platform {

struct ColliderGeometry {
  /// Most points in one convex piece (Box2D's polygon limit).
  static constexpr int kMaxPiecePoints = 8;
  /// Extents below this (world units) make a shape empty: it meets nothing.
  static constexpr float kMinExtent = 0.0025f;

  bool circle = false;
  Vector2 center{};  // circle only
  float radius = 0;  // circle only
  /// Convex pieces, counter-clockwise, 3 to kMaxPiecePoints points each.
  std::vector<std::vector<Vector2>> pieces;
  /// One rectangle aligned with the object's axes (lets contact tests skip the exact test).
  bool axisBox = false;
};

}  // namespace kelvora::platform
