// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece of behaviour on a scene object. The engine calls its hooks; this is the one place that
// says when each runs (the frame order itself is documented in Engine.h).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace kelvora::platform {

class Object;
class Transform;
class Collider;

class Component : public Tracked {
public:
  Component() = default;
  ~Component() override = default;

  Object& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  /// Switching a component off calls OnDisable (on again: OnEnable); it stops Update and the
  /// other per-frame hooks but not its timed calls or routines.
  void SetEnabled(bool on);
  /// Enabled and on an object that is active with all its parents.
  bool isActiveAndEnabled() const;
  /// True for components that do something when their object's colliders are touched (those
  /// that override OnTouched or OnTouchReleased say so here): the touch areas list them.
  virtual bool ReactsToTouch() const { return false; }

  // ---- Named operations: the one registry for timed calls, animation events and buttons. ----
  /// Makes `op` callable by name on this component.
  void DefineOperation(std::string name, std::function<void()> op);
  bool HasOperation(std::string_view name) const;
  /// Calls the named operation now; false (with a warning) when this component has none.
  bool CallOperation(std::string_view name);

  // ---- Timed calls: run a named operation once after `seconds` of game time. ----
  void Invoke(std::string_view op, float seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view op) const;

  // ---- Timed routines: resumed once per frame after Update. ----
  /// Runs the routine at once up to its first wait. Refused (warning) on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Loads a scene at the end of the frame, cancelling this component's timed calls first.
  void LoadScene(std::string_view sceneName);

protected:
  /// Once, when the component first sits on an active object; for scene content, after the
  /// builder has set every field. Other objects may not be awake yet: find them in Start.
  virtual void Awake() {}
  /// Each time the component becomes enabled on an active object (right after Awake the first time).
  virtual void OnEnable() {}
  /// Each time it stops being enabled and active (also before OnDestroy).
  virtual void OnDisable() {}
  /// Once, at the start of the first frame in which the component is enabled and active.
  virtual void Start();
  /// Every frame, after the fixed steps and touch dispatch. (The engine stops calling a
  /// component's per-frame hook once it has seen that the component's class leaves it empty.)
  virtual void Update();
  /// Every frame, after Update, routines, timed calls and animators.
  virtual void LateUpdate();
  /// Every fixed step (0.02 s of game time), before the physics step.
  virtual void FixedUpdate();
  /// After a physics step, once for each new contact of a trigger with a collider of this object.
  /// Do not destroy or create colliders here directly; use Object::Destroy (end of frame).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  /// After a physics step, once for each contact that ended (also when the other goes away).
  virtual void OnTriggerExit(Collider& /*other*/) {}
  /// When a pointer goes down on a collider of this object (touches count when reported as mouse).
  virtual void OnTouched() {}
  /// When a pointer that went down on this object is released (anywhere).
  virtual void OnTouchReleased() {}
  /// When a picture of this object stops being seen by every camera (and when it is seen again).
  virtual void OnBecameInvisible() {}
  virtual void OnBecameVisible() {}
  /// Once, when the object or component is destroyed at the end of a frame, or its scene unloads.
  virtual void OnDestroy() {}
  /// For engine systems: the object (or a parent) became dormant or woke (Object::SetDormant).
  virtual void OnDormancyChanged(bool /*dormant*/) {}

private:
  friend class Object;
  friend class Engine;
  friend struct ComponentAccess;

  Object* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool pendingDestroy_ = false;
  // Hooks (bits: Engine::kFixedHook, kUpdateHook, kLateHook, kStartHook) this component's class
  // leaves empty, as seen when the engine first called them; and the engine's hook lists it is on.
  unsigned char emptyHooks_ = 0;
  unsigned char listed_ = 0;
  std::uint64_t wakeOrder_ = 0;  // place in waking order: the hook lists keep it
  std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

/// Lets engine systems (physics, UI, animator) call the protected hooks.
struct ComponentAccess {
  static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
  static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
  static void Touched(Component& c) { c.OnTouched(); }
  static void TouchReleased(Component& c) { c.OnTouchReleased(); }
  static void BecameInvisible(Component& c) { c.OnBecameInvisible(); }
  static void BecameVisible(Component& c) { c.OnBecameVisible(); }
};

}  // namespace kelvora::platform
