// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transition of a controller, authored by chaining:
//   controller.AddTransition("Idle", "Jump").WhenTrigger("Saltar");
//   controller.AddAnyStateTransition("Menu").WhenEquals("Estado", 2);
//   controller.AddTransition("Intro", "Idle").ExitTime(1.f);
// It fires when all its conditions hold and, with an exit time, once the state's normalized
// time has reached it. A transition with neither conditions nor exit time waits for the end of
// the clip (exit time 1). A transition naming an unknown state or parameter, or pairing a
// parameter with a test its type does not have, is logged and never fires.
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorCondition.h"

namespace kelvora::platform {

class AnimatorController;

class AnimatorTransition {
 public:
  static constexpr int kAnyState = -1;

  AnimatorTransition(const AnimatorController& controller, int from, int to, bool valid);

  /// General form; `threshold` is compared with int and float parameters.
  AnimatorTransition& When(std::string_view parameter, ConditionMode mode, float threshold = 0);
  AnimatorTransition& WhenTrigger(std::string_view trigger);
  AnimatorTransition& WhenTrue(std::string_view boolean);
  AnimatorTransition& WhenFalse(std::string_view boolean);
  AnimatorTransition& WhenEquals(std::string_view integer, int value);
  AnimatorTransition& WhenNotEqual(std::string_view integer, int value);
  AnimatorTransition& WhenGreater(std::string_view parameter, float value);
  AnimatorTransition& WhenLess(std::string_view parameter, float value);
  /// May fire only once the state's normalized time reaches `normalizedTime` (0.9: 90 % through).
  /// On a looping clip an exit time below 1 is reached again on every pass.
  AnimatorTransition& ExitTime(float normalizedTime);
  /// A cross-fade length in seconds. Accepted for authoring; the switch is always immediate.
  AnimatorTransition& Duration(float seconds);
  /// For transitions from any state: may it restart the state it leads to (default no).
  AnimatorTransition& CanTransitionToSelf(bool allowed);

  int from() const { return from_; }
  int to() const { return to_; }
  bool valid() const { return valid_; }
  const std::vector<AnimatorCondition>& conditions() const { return conditions_; }
  bool hasExitTime() const { return hasExitTime_ || conditions_.empty(); }
  float exitTime() const { return hasExitTime_ ? exitTime_ : 1.f; }
  float duration() const { return duration_; }
  bool canTransitionToSelf() const { return canTransitionToSelf_; }

 private:
  void Invalidate(const std::string& why);

  const AnimatorController* controller_;
  int from_;
  int to_;
  bool valid_;
  std::vector<AnimatorCondition> conditions_;
  bool hasExitTime_ = false;
  float exitTime_ = 1;
  float duration_ = 0;
  bool canTransitionToSelf_ = false;
};

}  // namespace kelvora::platform
