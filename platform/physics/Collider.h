// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 2D collider: the outline of a scene object for contacts, touch picking and queries.
// It follows its object's transform (position, rotation, world scale, parents') at every physics
// step and before every query. A trigger reports contacts (OnTriggerEnter/OnTriggerExit on every
// enabled component of both objects) with every other collider it meets, whatever their bodies:
// objects moved only by their transform meet as well. A solid collider also takes part in the
// simulation of bodies (Rigidbody).
//
// Every contact reports one enter and one exit. The exit comes after the physics step in which
// the colliders part, their layers stop meeting or an outline shrinks to nothing; and at once
// (after the running dispatch, if one runs) when a collider is switched off or destroyed, its
// object is switched off or destroyed, or its Rigidbody stops being simulated. Those last exits
// skip objects that are being destroyed; the reports of one step all reach their listeners, even
// objects that a listener destroyed during that dispatch.
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderGeometry.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
  ~Collider() override;

  /// A trigger reports contacts and pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on);
  /// Centre of the outline in the object's local units (scaled with the object).
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);

  /// World rectangle around the outline as the transform stands now (empty at the object's
  /// position when the outline is empty).
  Bounds bounds() const;
  /// True when the world point lies inside the outline as the transform stands now.
  bool OverlapPoint(Vector2 worldPoint) const;
  /// The enabled Rigidbody on this object or the nearest parent that has one, or nullptr.
  Rigidbody* attachedRigidbody() const;

  /// The outline in the object's frame, scaled by the object's world scale; false when empty.
  virtual bool BuildGeometry(Vector2 worldScale, ColliderGeometry& out) const = 0;

protected:
  void OnEnable() final;
  void OnDisable() final;
  /// Dormant colliders leave the world (their contacts end) and join it again on waking.
  void OnDormancyChanged(bool dormant) final;
  /// Subclasses call this when their outline changed.
  void ShapeChanged();

private:
  friend class PhysicsWorld;
  bool WorldGeometry(ColliderGeometry& out, Vector2& origin, float& radians) const;

  bool isTrigger_ = false;
  Vector2 offset_{};
  unsigned shapeVersion_ = 1;
  int slot_ = -1;                  // registration with the physics world, -1 when none
  Collider* nextWatched_ = nullptr;  // the next collider of the same transform the world follows
  PhysicsWorld* world_ = nullptr;  // the world holding slot_
};

}  // namespace kelvora::platform
