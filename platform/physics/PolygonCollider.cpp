// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/PolygonCollider.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {
namespace {
// Turns an outline into convex pieces for the physics shapes. SetPoints stores the points as given
// and uses their hull only to choose a warning; BuildGeometry applies offset and world scale,
// takes the hull of the result and cuts it into pieces. Both go through Hull, which reads the sign
// of Cross: positive for a left turn from o over a to b, zero when the three lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counter-clockwise convex hull without collinear points (monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> pts) {
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return {};
  std::vector<Vector2> h(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // The walk back skips the last point, which already ends the lower chain; t stops the pops from
  // eating into that chain.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The walk back ends on the first point again, so the last entry is a duplicate.
  h.resize(k - 1);
  return h.size() >= 3 ? h : std::vector<Vector2>{};
}
}  // namespace

void PolygonCollider::SetPoints(std::vector<Vector2> points) {
  std::vector<Vector2> hull = Hull(points);
  if (hull.empty()) {
    Log::Warning("PolygonCollider: \"" + gameObject().name() +
                 "\" needs at least 3 points not on one line; its outline is empty");
  } else {
    std::vector<Vector2> distinct = points;
    std::sort(distinct.begin(), distinct.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (hull.size() < distinct.size())
      Log::Warning("PolygonCollider: the outline of \"" + gameObject().name() +
                   "\" is not convex; its convex hull is used");
  }
  points_ = std::move(points);
  ShapeChanged();
}

bool PolygonCollider::BuildGeometry(Vector2 worldScale, ColliderGeometry& out) const {
  std::vector<Vector2> scaled;
  scaled.reserve(points_.size());
  for (Vector2 p : points_)
    scaled.push_back({(p.x + offset().x) * worldScale.x, (p.y + offset().y) * worldScale.y});
  // The hull is taken after scaling: a mirrored axis would otherwise leave the order clockwise,
  // and a zero scale flattens the outline, which gives no geometry.
  std::vector<Vector2> hull = Hull(std::move(scaled));
  if (hull.empty()) return false;
  out.circle = false;
  out.axisBox = false;
  out.pieces.clear();
  const size_t n = hull.size();
  if (n <= ColliderGeometry::kMaxPiecePoints) {
    out.pieces.push_back(std::move(hull));
    return true;
  }
  // A fan of convex pieces sharing the first point, each within the per-piece limit.
  const size_t step = ColliderGeometry::kMaxPiecePoints - 2;
  // With a limit of 8 and 10 hull points, step is 6 and the pieces are 0,1..7 and 0,7,8,9;
  // neighbours share an edge, so no gap opens.
  for (size_t start = 1; start + 1 < n; start += step) {
    std::vector<Vector2> piece{hull[0]};
    for (size_t i = start; i <= std::min(start + step, n - 1); ++i) piece.push_back(hull[i]);
    out.pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace kelvora::platform
