// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {
namespace {
// Connects a collider to the physics world and answers queries about its outline. Enabling
// registers it, changes are reported while world_ is set, and disabling or destruction removes it.
// Queries build the outline afresh from the transform, so they work without a physics world.
Vector2 Rotate(Vector2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

Collider::~Collider() {
  // The subclass part is already destroyed here, so this call must not lead to BuildGeometry.
  if (world_) world_->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  if (world_) world_->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
  // Counted even outside a world, so a change made while unregistered still shows in the version.
  ++shapeVersion_;
  if (world_) world_->ColliderChanged(*this);
}

void Collider::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider::OnEnable() {
  Physics2D* physics = Physics2D::Current();
  if (!physics) {
    Log::Warning("Collider: \"" + gameObject().name() +
                 "\" meets nothing: the engine has no Physics2D system");
    return;
  }
  physics->world().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDormancyChanged(bool) {
  if (world_) world_->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the object itself and climbs; a disabled body is passed over and the search goes on
  // to the parents.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (rb->enabled()) return rb;
  return nullptr;
}

// Sets origin and radians before building, so they are valid even when it returns false. The
// outline comes back scaled only; callers rotate it and then add origin.
bool Collider::WorldGeometry(ColliderGeometry& out, Vector2& origin, float& radians) const {
  const Transform& t = transform();
  Vector3 s = t.lossyScale();
  origin = t.position().xy();
  radians = t.rotation() * Mathf::Deg2Rad;
  return BuildGeometry({s.x, s.y}, out);
}

Bounds Collider::bounds() const {
  ColliderGeometry g;
  Vector2 origin;
  float radians;
  Bounds b{origin, origin};
  if (!WorldGeometry(g, origin, radians)) return {origin, origin};
  if (g.circle) {
    Vector2 c = origin + Rotate(g.center, radians);
    return {c - Vector2{g.radius, g.radius}, c + Vector2{g.radius, g.radius}};
  }
  bool first = true;
  for (const auto& piece : g.pieces)
    for (Vector2 p : piece) {
      Vector2 w = origin + Rotate(p, radians);
      // The first corner replaces the starting value, which would otherwise stretch the box to (0,
      // 0).
      if (first) b = {w, w};
      else b.Encapsulate(w);
      first = false;
    }
  return first ? Bounds{origin, origin} : b;
}

bool Collider::OverlapPoint(Vector2 worldPoint) const {
  ColliderGeometry g;
  Vector2 origin;
  float radians;
  if (!WorldGeometry(g, origin, radians)) return false;
  // Turning the point back into the outline's frame avoids rotating every corner.
  Vector2 p = Rotate(worldPoint - origin, -radians);
  if (g.circle) return (p - g.center).SquaredLength() <= g.radius * g.radius;
  for (const auto& piece : g.pieces) {
    bool inside = true;
    for (size_t i = 0; i < piece.size() && inside; ++i) {
      Vector2 a = piece[i], b = piece[(i + 1) % piece.size()];
      // The cross product is non-negative when p is on or left of the edge. For the edge (0, 0) to
      // (1, 0), p (0.5, 0.2) gives 0.2 and passes, while (0.5, -0.2) fails. This holds only for
      // convex, counter-clockwise pieces.
      inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0;
    }
    if (inside) return true;
  }
  return false;
}

}  // namespace kelvora::platform
