// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An axis-aligned rectangle in world units.
#include <algorithm>

#include "platform/math/Vector2.h"

namespace kelvora::platform {

// Keeps a rectangle as two corners and answers containment and overlap with edges included, so
// rectangles that only touch do intersect. The tests rely on min not exceeding max.
struct Bounds {
  Vector2 min{}, max{};

  Vector2 center() const { return (min + max) * 0.5f; }
  Vector2 size() const { return max - min; }
  Vector2 extents() const { return (max - min) * 0.5f; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  // Grows in place; start from a real point, as a default Bounds already holds the origin.
  void Encapsulate(Vector2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
};

}  // namespace kelvora::platform
