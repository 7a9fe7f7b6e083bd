// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A 2D body: makes its object (and the colliders on it and its children) move under physics.
// Dynamic bodies fall with gravity x gravityScale and are pushed by solid colliders; kinematic
// bodies move only by their velocity or MovePosition; static ones never move by themselves.
// After each physics step a moving body's position and rotation are written to its transform;
// moving the transform by hand places the body there at the next step.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody : public Component {
public:
  ~Rigidbody() override;

  BodyType bodyType() const { return type_; }
  void SetBodyType(BodyType type);
  /// Multiplies the world's gravity for this body (dynamic only); 1 by default, may be negative.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Slows the body in proportion to its speed (per second, 0 by default), as air does; a
  /// body pulled by its gravity then settles at a steady speed.
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  /// World units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// A body that keeps its rotation whatever hits it.
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool on);
  /// Off: the body neither moves nor meets anything (its colliders' contacts end with an exit).
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);
  /// Moves the body to a world point during the next physics step (sweeping through, so it
  /// meets what lies on the way) while keeping its own velocity for the steps after.
  void MovePosition(Vector2 worldPosition);
  /// The body's world position (the transform's when it is not in a physics world).
  Vector2 position() const;

protected:
  void OnEnable() final;
  void OnDisable() final;
  /// A dormant body stands still, out of the world, until it wakes.
  void OnDormancyChanged(bool dormant) final;

private:
  friend class PhysicsWorld;

  BodyType type_ = BodyType::Dynamic;
  float gravityScale_ = 1;
  float linearDrag_ = 0;
  Vector2 velocity_{};
  float angularVelocity_ = 0;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  int slot_ = -1;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace kelvora::platform
