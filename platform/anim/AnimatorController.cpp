// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/base/Log.h"

namespace kelvora::platform {

// Builds the description of a state machine that animators then read: parameters, states and the
// transitions between them. Names are resolved to vector indices as things are added, so states
// must exist before a transition or default refers to them. Entries are only ever appended here,
// which keeps those indices stable. Bad input is logged or replaced rather than thrown, and each
// builder call still returns something to chain on.
AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     AnimatorValue v) {
  // Keeping names unique means the first match in FindParameter is the only one. The name is moved
  // only after this check, since the warning still needs it.
  if (name.empty() || FindParameter(name) >= 0) {
    Log::Warning("AnimatorController \"" + name_ + "\": parameter \"" + name +
                 "\" is empty or declared twice; ignored");
    return *this;
  }
  parameters_.push_back({std::move(name), type, v});
  return *this;
}

AnimatorController& AnimatorController::AddInteger(std::string name, int defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Int, {.i = defaultValue});
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  // Replaced without a warning, unlike an invalid state speed.
  if (!std::isfinite(defaultValue)) defaultValue = 0;
  return AddParameter(std::move(name), AnimatorParameterType::Float, {.f = defaultValue});
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Bool, {.b = defaultValue});
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  return AddParameter(std::move(name), AnimatorParameterType::Trigger, {});
}

AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
  if (name.empty() || FindState(name) >= 0) {
    Log::Warning("AnimatorController \"" + name_ + "\": state \"" + name +
                 "\" is empty or declared twice; ignored");
    return *this;
  }
  if (!std::isfinite(speed) || speed < 0) {
    Log::Warning("AnimatorController \"" + name_ + "\": state \"" + name +
                 "\" has an invalid speed; using 1");
    speed = 1;
  }
  states_.push_back({std::move(name), std::move(clip), speed});
  // byState_ must grow together with states_: Store indexes it by state without a range check.
  byState_.emplace_back();
  // The first accepted state becomes the default until SetDefaultState picks another. With no
  // states it stays negative, and Animator::Advance does nothing.
  if (defaultState_ < 0) defaultState_ = 0;
  return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
  int s = FindState(name);
  if (s < 0)
    Log::Warning("AnimatorController \"" + name_ + "\": no state \"" + std::string(name) +
                 "\" to make the default");
  else
    defaultState_ = s;
  return *this;
}

// Each transition has its own heap allocation, so the raw pointers in any_ and byState_, and the
// reference returned for chaining, survive growth of transitions_. List order matters: the
// animator takes the first match.
AnimatorTransition& AnimatorController::Store(int from, int to, bool valid) {
  transitions_.push_back(std::make_unique<AnimatorTransition>(*this, from, to, valid));
  AnimatorTransition* t = transitions_.back().get();
  if (from == AnimatorTransition::kAnyState)
    any_.push_back(t);
  else if (from >= 0)
    byState_[from].push_back(t);
  return *t;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  int f = FindState(from), t = FindState(to);
  // If only the target is unknown, the transition is still listed under its source, but marked
  // invalid, and the animator skips it.
  if (f < 0 || t < 0) {
    Log::Error("AnimatorController \"" + name_ + "\": transition \"" + std::string(from) +
               "\" -> \"" + std::string(to) + "\" names an unknown state; it will never fire");
    // Kept (unlisted when its source is unknown) so the caller can still chain on it.
    return Store(f < 0 ? -2 : f, t, false);
  }
  return Store(f, t, true);
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
  int t = FindState(to);
  if (t < 0)
    Log::Error("AnimatorController \"" + name_ + "\": transition to unknown state \"" +
               std::string(to) + "\"; it will never fire");
  return Store(AnimatorTransition::kAnyState, t, t >= 0);
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::vector<const AnimatorTransition*>& AnimatorController::transitionsFrom(int state) const {
  // An out-of-range state gets the shared empty list, so callers can iterate over the result
  // without checking first.
  if (state < 0 || state >= static_cast<int>(byState_.size())) return none_;
  return byState_[state];
}

}  // namespace kelvora::platform
