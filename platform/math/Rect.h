// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An axis-aligned rectangle by its corners (world units or pixels, y upwards).
#include <algorithm>

#include "platform/math/Vector2.h"

namespace kelvora::platform {

struct Rect {
  Vector2 min, max;

  constexpr Vector2 size() const { return max - min; }
  constexpr Vector2 center() const { return (min + max) * 0.5f; }
  constexpr bool Contains(Vector2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  constexpr bool Overlaps(const Rect& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y;
  }
  /// The smallest rectangle holding both this one and `p`.
  Rect Encapsulate(Vector2 p) const {
    return {{std::min(min.x, p.x), std::min(min.y, p.y)}, {std::max(max.x, p.x), std::max(max.y, p.y)}};
  }
  static constexpr Rect FromCenter(Vector2 c, Vector2 half) { return {c - half, c + half}; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace kelvora::platform
