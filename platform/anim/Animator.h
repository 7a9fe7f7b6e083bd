// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays an AnimatorController on its object: keeps its own parameter values, the current state
// and its time. The AnimatorSystem advances it once per frame, after Update, routines and timed
// calls (see Engine.h). In one advance the animator
//   1. enters its default state if it has none yet (or the state asked for by Play): the pose at
//      time 0 is applied and events at time 0 fire;
//   2. moves the playhead by frame time x speed x state speed, applies the pose and fires every
//      event it crossed (also across loops and in one large step), in time order;
//   3. takes the first transition whose conditions hold (any-state transitions first), consumes
//      the triggers it tested and enters the new state (step 1, at once).
// A frame of zero time (a paused game, for a scaled animator) changes nothing. Switching the
// object off and on restarts the default state; parameters keep their values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorUpdateMode.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class Colored;

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  /// Replaces the controller: parameters return to their defaults, the default state starts.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // ---- Parameters. Unknown names or a wrong type are logged (once per name) and ignored. ----
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  /// 0 / false when the parameter is unknown.
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  /// Bools, and triggers (set and not yet consumed).
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // ---- States ----
  /// Jumps to the named state from its start; its pose and time-0 events come at the next
  /// advance. Unknown names are logged and change nothing.
  void Play(std::string_view stateName);
  bool IsInState(std::string_view stateName) const;
  /// The state playing (or about to start), "" when there is none.
  std::string_view currentStateName() const;
  /// Seconds played in the current state divided by its clip's length: 0.5 halfway through the
  /// first pass, 1.5 halfway through the second loop; 1 for a state of length 0.
  float normalizedTime() const;

  /// Multiplies the playing speed of every state (0 holds the pose; negative counts as 0).
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;

  /// Advances by `dt` seconds (already chosen scaled or unscaled); called by AnimatorSystem.
  void Advance(float dt);

  /// The event being delivered while its operation runs, else nullptr.
  static const AnimationEvent* CurrentEvent();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Binding {
    Ref<Object> object;
    Ref<Component> coloredOwner;
    Colored* colored = nullptr;
  };

  void Register();
  void Enter(int state);
  /// Applies the entry pose and time-0 events; false when an event moved the animator on.
  bool RunEntry();
  void Bind();
  void ApplyPose(double time);
  /// Fires the events in (from, to]; false when an event changed state or switched us off.
  bool FireEvents(double from, double to);
  bool FireOne(const AnimationEvent& e, std::uint64_t generation);
  bool Holds(const AnimatorTransition& t) const;
  void TakeTransition();
  const AnimatorState* state() const;
  double clipLength() const;
  int Lookup(std::string_view name, AnimatorParameterType type, bool typed) const;
  void WarnOnce(std::string_view name, const std::string& message) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<AnimatorValue> values_;
  int state_ = -1;
  bool entryPending_ = false;
  double time_ = 0;      // seconds played in the state (speed applied)
  double lastTime_ = 0;  // time_ before the latest move, for exit times crossed in one step
  std::uint64_t generation_ = 0;  // bumped on every state entry
  std::vector<Binding> bindings_;
  bool registered_ = false;
  mutable std::vector<std::string> warned_;
};

}  // namespace kelvora::platform
