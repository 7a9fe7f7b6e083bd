// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/math/Mathf.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {

// Derives world position, rotation and scale from local values, as late as possible. The local
// setters store a value and call MarkDirty, which flags the subtree and tells its watchers; the
// next World() call rebuilds the matrix from the parent's and clears the flag, unless the object
// is dormant. The world setters convert through the parent and end in the local ones, so both take
// the same path. rotation() and lossyScale() use no cache: they walk up the parents on every call.
void Transform::MarkDirty() {
  // Descendants of a dirty transform are dirty already, and were told when they became so: a
  // clean transform has clean parents, as reading its world values reads theirs.
  if (dirty_) return;
  dirty_ = true;
  NotifyWatchers();
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::DormancyChanged() {
  // Waking: stale until read, as after a move. Falling asleep: stale for as long as it sleeps.
  dirty_ = true;
  NotifyWatchers();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

const Transform::Affine& Transform::World() const {
  if (!dirty_) return world_;
  float r = localRotation_ * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // Scale first, then rotation: (a, b) is where the local x axis lands and (c, d) the y axis. With
  // 90 degrees and scale (2, 1), a=0, b=2, c=-1, d=0, so local (1, 0) lands 2 above the origin.
  Affine local{cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y, cs * localScale_.y,
               localPosition_.x,   localPosition_.y,   localPosition_.z};
  if (parent_) {
    // Reading the parent refreshes it first, which keeps the rule MarkDirty relies on: a clean
    // transform has clean parents.
    const Affine& p = parent_->World();
    world_ = {p.a * local.a + p.c * local.b,   p.b * local.a + p.d * local.b,
              p.a * local.c + p.c * local.d,   p.b * local.c + p.d * local.d,
              p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty,
              local.tz + p.tz};
  } else {
    world_ = local;
  }
  // A dormant object stays dirty, so the next read computes again; moves of its parents do not
  // reach it.
  dirty_ = owner_.dormantInHierarchy();
  return world_;
}

Vector3 Transform::position() const {
  const Affine& w = World();
  return {w.tx, w.ty, w.tz};
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
  SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return World().Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Affine& w = World();
  float det = w.a * w.d - w.b * w.c;
  if (std::fabs(det) < 1e-12f) return {0, 0, world.z - w.tz};  // collapsed scale: no inverse
  float x = world.x - w.tx, y = world.y - w.ty;
  return {(w.d * x - w.c * y) / det, (-w.b * x + w.a * y) / det, world.z - w.tz};
}

Vector2 Transform::WorldHalfExtents(Vector2 h) const {
  const Affine& w = World();
  // Absolute values add up the reach of both axes: a 1 by 1 half size turned 45 degrees gives
  // about 1.41 by 1.41.
  return {std::fabs(w.a) * h.x + std::fabs(w.c) * h.y, std::fabs(w.b) * h.x + std::fabs(w.d) * h.y};
}

Vector2 Transform::right() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vector2 Transform::up() const {
  float r = rotation() * Mathf::Deg2Rad;
  return {-std::sin(r), std::cos(r)};
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
  // World values and the active state must be read before detaching, while the old parent still
  // counts.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  bool wasActive = owner_.activeInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // MarkDirty returns at once on a dirty transform, so the flag is cleared first; otherwise the
  // watchers might not hear of the new parent.
  dirty_ = false;
  MarkDirty();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
    // Under a parent scale of almost 0 no local scale can restore the world one, so the world
    // scale is kept as the local value instead of dividing.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                   safeDiv(worldScale.z, ps.z)});
  }
  owner_.OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

// Follows the first child of each matching name and does not go back to try a namesake. An empty
// path gives this transform, and "a/" finds the same as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace kelvora::platform
