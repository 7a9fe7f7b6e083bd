// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

// Keeps a body's settings and passes changes on to the physics world while the body is in one.
// world_ decides the path: when it is set, velocity, spin and position are read from the world;
// when it is null, the stored fields and the transform answer. OnEnable joins the world of the
// current Physics2D, and both OnDisable and the destructor leave it.
Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  Physics2D* physics = Physics2D::Current();
  if (!physics) {
    Log::Warning("Rigidbody: \"" + gameObject().name() +
                 "\" does not move: the engine has no Physics2D system");
    return;
  }
  physics->world().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetBodyType(BodyType type) {
  type_ = type;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetLinearDrag(float drag) {
  // NaN compares false with everything, so drag < 0 alone would let it through.
  if (!std::isfinite(drag) || drag < 0) {
    Log::Warning("Rigidbody: drag on \"" + gameObject().name() + "\" must be a number of at least 0; kept");
    return;
  }
  linearDrag_ = drag;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    Log::Warning("Rigidbody: gravity scale on \"" + gameObject().name() + "\" is not a number; kept");
    return;
  }
  gravityScale_ = scale;
  if (world_) world_->BodyChanged(*this);
}

Vector2 Rigidbody::velocity() const { return world_ ? world_->BodyVelocity(*this) : velocity_; }

void Rigidbody::SetVelocity(Vector2 v) {
  // Stored even inside a world, although velocity() then asks the world and not this field.
  velocity_ = v;
  if (world_) world_->SetBodyVelocity(*this, v);
}

float Rigidbody::angularVelocity() const {
  return world_ ? world_->BodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (world_) world_->SetBodyAngularVelocity(*this, degreesPerSecond);
}

void Rigidbody::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetSimulated(bool on) {
  // An unchanged value stops here, so the world is not told of a change that did not happen.
  if (simulated_ == on) return;
  simulated_ = on;
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::OnDormancyChanged(bool) {
  if (world_) world_->BodyChanged(*this);
}

void Rigidbody::MovePosition(Vector2 worldPosition) {
  if (world_) {
    world_->MoveBody(*this, worldPosition);
    return;
  }
  // Without a world there is no step to sweep through, so the object jumps at once and keeps its
  // z.
  Transform& t = transform();
  t.SetPosition({worldPosition, t.position().z});
}

Vector2 Rigidbody::position() const {
  return world_ ? world_->BodyPosition(*this) : transform().position().xy();
}

}  // namespace kelvora::platform
