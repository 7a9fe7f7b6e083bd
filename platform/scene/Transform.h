// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Position, rotation about z (degrees) and scale of a scene object, relative to its parent.
// World values are derived on demand and cached until the object or a parent moves; under a
// dormant object (Object::SetDormant) they are derived on every read instead, so moving a parent
// of many dormant objects does not visit them.
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"

namespace kelvora::platform {

class Object;

class Transform {
public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 world);
  /// World rotation about z in degrees (parent rotations added up).
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// World scale, ignoring rotation (the product of the scales up the chain).
  Vector3 lossyScale() const;

  void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + delta); }
  /// Turns about z by `degrees`.
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  /// World point of a point given in this transform's local space, and the reverse.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  /// Half size, in the world, of the box that holds a local box of half size `localHalf` centred
  /// on this transform's origin (rotation and scale applied). Cheap: one cached matrix.
  Vector2 WorldHalfExtents(Vector2 localHalf) const;
  /// Direction of this transform's x axis in the world.
  Vector2 right() const;
  Vector2 up() const;

  Transform* parent() const { return parent_; }
  /// Re-parents; with keepWorld the object stays where it is on screen. nullptr makes it a root.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  /// Direct child by object name, or with a path "a/b/c"; nullptr when absent.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;

  /// A system that follows some transforms (physics) watches them: the hook hears when a watched
  /// transform's world values may have changed (it or a parent moved, turned, scaled or changed
  /// parent) and when its object's layer changed, so the system need not look at the others. The
  /// watcher is the system's own record of what it follows there (null: not watched).
  using WatchHook = void (*)(void* watcher);
  static void SetWatchHook(WatchHook hook) { s_watchHook = hook; }
  void* watcher() const { return watcher_; }
  void SetWatcher(void* watcher) { watcher_ = watcher; }
  void NotifyWatchers() {
    if (watcher_ && s_watchHook) s_watchHook(watcher_);
  }

private:
  friend class Object;
  friend class Scene;
  friend class Engine;
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  };
  const Affine& World() const;
  void MarkDirty();
  /// The object's dormancy changed: its world values are worked out afresh from now on.
  void DormancyChanged();
  void DetachFromParent();

  Object& owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Affine world_;
  // The cached world values are stale. Always set under a dormant object (and never cleared
  // there): a parent that moves stops at the first dirty transform, which has dirty descendants.
  mutable bool dirty_ = true;
  void* watcher_ = nullptr;
  static inline WatchHook s_watchHook = nullptr;
};

}  // namespace kelvora::platform
