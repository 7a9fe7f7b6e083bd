// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine: scenes, the component lifecycle, timed calls, routines and the frame.
//
// One frame, in this order (Step):
//   1. time advances (frame time x time scale); input applies this frame's events
//   2. systems' BeginFrame (HTTP client, sound)
//   3. Start of components that became enabled and active since the last frame
//   4. fixed steps for the accumulated game time: FixedUpdate, then systems' FixedStep
//      (physics, then trigger enter/exit reports)
//   5. touch dispatch: OnTouched on the object under a pointer that went down
//   6. Update
//   7. timed calls that are due, in the order they fall due
//   8. routines that may resume
//   9. systems' AfterUpdate (animators)
//  10. LateUpdate
//  11. end of frame: destruction asked for this frame, then a requested scene load
//      (old scene's OnDisable/OnDestroy, new scene built, woken, scene-loaded listeners)
//  12. systems' Draw
// The world changes shape (objects go away, scenes swap) only at step 11.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace kelvora::platform {

class Component;
class Object;
class Scene;

/// A scene load started in the background; the scene swaps in only once activation is allowed.
class AsyncSceneLoad {
public:
  /// 0.9 while held back, 1 once loaded.
  float progress() const { return done_ ? 1.f : 0.9f; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = false;

private:
  friend class Engine;
  std::string scene_;
  bool done_ = false;
};

class Engine {
public:
  /// Per-frame hooks, as bits (a component's empty ones are dropped from the engine's lists).
  static constexpr unsigned char kFixedHook = 1, kUpdateHook = 2, kLateHook = 4;
  /// Start, for the same purpose: a component whose class leaves Start and every per-frame hook
  /// empty counts as started at once (nothing could tell the difference).
  static constexpr unsigned char kStartHook = 8;

  using SceneBuilder = std::function<void(Scene&)>;
  /// Finds the object under a screen point for touch dispatch (set up by physics + camera).
  using PointerPicker = std::function<Object*(Vector2 screenPoint)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; exactly one exists at a time.
  static Engine& Current();
  static bool Exists();

  // ---- Scenes ----
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  /// Replaces the loaded scene at the end of this frame. Unknown names log an error.
  void LoadScene(std::string_view name);
  /// Loads now (only between frames: start-up and tests).
  void LoadSceneNow(std::string_view name);
  /// Background load: the scene is ready but swaps in only once allowSceneActivation is set.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
  Scene& activeScene();
  /// Holder of the objects that survive scene loads.
  Scene& survivors();
  /// Called after each scene load with the new scene. Returns an id for RemoveSceneLoaded.
  int OnSceneLoaded(std::function<void(Scene&)> listener);
  void RemoveSceneLoaded(int id);

  // ---- Systems ----
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemIndex_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void SetPointerPicker(PointerPicker picker) { picker_ = std::move(picker); }

  // ---- The frame ----
  /// Runs one frame of `unscaledDt` real seconds.
  void Step(float unscaledDt);
  /// The next Step leaves out the systems' Draw (a set-up frame nobody will see).
  void SkipNextDraw() { skipNextDraw_ = true; }

  // ---- Used by Object, Component and Scene ----
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }
  void ObjectCreated(Object& o);
  void ComponentAdded(Component& c);
  void ActivationChanged(Object& o, bool nowActive);
  void ComponentEnabledChanged(Component& c);
  void ScheduleDestroy(Object& o);
  void ScheduleDestroy(Component& c);
  void MoveToSurvivors(Object& root);
  /// Called by Component's own (empty) per-frame hooks: neither this component nor any other of
  /// its class need be called for that hook again.
  static void HookIsEmpty(Component& c, unsigned char hook);
  /// The object left dormancy: its woken components take their places in the per-frame hooks
  /// again (they left them when the hooks next met them dormant).
  void ObjectWoke(Object& o);

  void Invoke(Component& c, std::string_view op, float seconds);
  void CancelInvoke(const Component& c, std::string_view op);  // empty op: all of them
  bool IsInvoking(const Component& c, std::string_view op) const;
  RoutineHandle StartRoutine(Component& c, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutines(const Component& c);
  int RunningRoutines() const;

private:
  bool skipNextDraw_ = false;
  struct TimedCall {
    Ref<Component> target;
    std::string op;
    double due;
    std::uint64_t seq;
  };
  struct RoutineStack {
    std::uint64_t id;
    Ref<Component> owner;
    const Component* ownerKey;
    std::vector<Routine::Handle> frames;
    bool stopped = false;
  };

  void Wake(Component& c);
  void EnableNotify(Component& c, bool on);
  void RunStarts();
  void DispatchTouches();
  void RunTimedCalls();
  void RunRoutines();
  bool Advance(RoutineStack& s);  // false when the routine has ended
  static bool Ready(const Routine::promise_type& p);
  void DestroyStack(RoutineStack& s);
  void FlushDestruction();
  void DestroyObjectNow(Object& o);
  void PerformSceneLoad(const std::string& name);
  void CompactLive();
  template <class Fn>
  void ForEachLive(int hook, Fn&& fn);

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> survivors_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded_;
  int nextListener_ = 1;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::type_index, EngineSystem*> systemIndex_;
  PointerPicker picker_;
  Ref<Object> touchedObject_;

  // Per hook (fixed, update, late): woken components in waking order, less those whose class
  // leaves that hook empty and those found dormant. Raw pointers: a component leaves these lists
  // in the same FlushDestruction that finishes it, before its memory goes. Components that woke
  // from dormancy wait in returning_ and are merged in, in waking order, when the hook next runs.
  std::vector<Component*> hooks_[3];
  // Per component class, the per-frame hooks seen to be empty: a new component of a class seen
  // before goes only on the lists of the hooks its class fills.
  static std::unordered_map<std::type_index, unsigned char>& EmptyHooksByClass();
  std::vector<Component*> returning_[3];
  std::uint64_t nextWakeOrder_ = 1;
  std::vector<Ref<Component>> toStart_;
  std::vector<Object*> builtObjects_;    // created during the current build
  int buildDepth_ = 0;
  bool destroyQueued_ = false;
  bool liveDirty_ = false;

  std::vector<TimedCall> timedCalls_;
  std::uint64_t nextCallSeq_ = 1;
  std::vector<std::unique_ptr<RoutineStack>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  double fixedAccumulator_ = 0;
};

}  // namespace kelvora::platform
