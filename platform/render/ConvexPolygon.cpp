// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ConvexPolygon.h"

#include <cmath>

namespace kelvora::platform {

// Builds rectangles as corner loops and trims them one half-plane at a time, each cut replacing
// the corners in place so that cuts can be chained.
ConvexPolygon ConvexPolygon::UnitSquare() { return FromRect({0, 0}, {1, 1}); }

ConvexPolygon ConvexPolygon::FromRect(Vector2 min, Vector2 max) {
  return ConvexPolygon({{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}});
}

ConvexPolygon& ConvexPolygon::Clip(float a, float b, float c) {
  if (points_.empty()) return *this;
  std::vector<Vector2> out;
  out.reserve(points_.size() + 1);
  for (size_t i = 0; i < points_.size(); ++i) {
    Vector2 p = points_[i], q = points_[(i + 1) % points_.size()];
    float dp = a * p.x + b * p.y - c, dq = a * q.x + b * q.y - c;
    if (dp <= 0) out.push_back(p);
    // Strict signs keep a corner lying on the line from being added twice. With dp = -1 and dq = 3
    // the crossing is at -1 / -4 = 0.25 of the edge.
    if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
  }
  points_ = std::move(out);
  // Slivers count as nothing left, and later cuts then return at once.
  if (Area() < 1e-9f) points_.clear();
  return *this;
}

float ConvexPolygon::Area() const {
  float twice = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    Vector2 p = points_[i], q = points_[(i + 1) % points_.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::fabs(twice) * 0.5f;
}

}  // namespace kelvora::platform
