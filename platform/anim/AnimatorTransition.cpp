// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/AnimatorTransition.h"

#include <cmath>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/base/Log.h"

namespace kelvora::platform {

namespace {

// The type and test pairs that When accepts. A trigger can only be tested as set, and Float
// refuses Equals and NotEqual, so a float parameter is compared by order only.
bool Accepts(AnimatorParameterType type, ConditionMode mode) {
  switch (type) {
    case AnimatorParameterType::Trigger: return mode == ConditionMode::If;
    case AnimatorParameterType::Bool:
      return mode == ConditionMode::If || mode == ConditionMode::IfNot;
    case AnimatorParameterType::Float:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case AnimatorParameterType::Int:
      return mode == ConditionMode::Equals || mode == ConditionMode::NotEqual ||
             mode == ConditionMode::Greater || mode == ConditionMode::Less;
  }
  return false;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(name) at -O3.
std::string Quoted(std::string_view name) {
  std::string q;
  q.reserve(name.size() + 2);
  q += '"';
  q.append(name);
  q += '"';
  return q;
}

}  // namespace

AnimatorTransition::AnimatorTransition(const AnimatorController& controller, int from, int to,
                                       bool valid)
    : controller_(&controller), from_(from), to_(to), valid_(valid) {}

// Nothing in this class sets valid_ back to true, so one bad condition disables the whole
// transition, even when the calls chained after it are correct.
void AnimatorTransition::Invalidate(const std::string& why) {
  Log::Error("AnimatorController \"" + controller_->name() + "\": " + why +
             "; the transition will never fire");
  valid_ = false;
}

AnimatorTransition& AnimatorTransition::When(std::string_view parameter, ConditionMode mode,
                                             float threshold) {
  // The name is resolved to an index at this moment, which is why the parameter must already be
  // declared. The index is what the condition stores.
  int p = controller_->FindParameter(parameter);
  if (p < 0) {
    Invalidate("unknown parameter \"" + std::string(parameter) + "\"");
    return *this;
  }
  if (!Accepts(controller_->parameters()[p].type, mode)) {
    Invalidate("parameter \"" + std::string(parameter) + "\" cannot be tested that way");
    return *this;
  }
  // Comparisons with NaN are false whatever the parameter holds, and an infinite threshold would
  // make Greater or Less constant.
  if (!std::isfinite(threshold)) {
    Invalidate("non-finite threshold for \"" + std::string(parameter) + "\"");
    return *this;
  }
  // Conditions accumulate: each successful call in a chain adds one more.
  conditions_.push_back({p, mode, threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenTrigger(std::string_view trigger) {
  int p = controller_->FindParameter(trigger);
  // When would accept a bool here, because Bool also allows If, so the type is checked first. An
  // unknown name (p is -1) passes through and is logged once, by When.
  if (p >= 0 && controller_->parameters()[p].type != AnimatorParameterType::Trigger) {
    Invalidate(Quoted(trigger) + " is not a trigger");
    return *this;
  }
  return When(trigger, ConditionMode::If);
}

AnimatorTransition& AnimatorTransition::WhenTrue(std::string_view boolean) {
  int p = controller_->FindParameter(boolean);
  // Keeps triggers out, since they also accept If.
  if (p >= 0 && controller_->parameters()[p].type != AnimatorParameterType::Bool) {
    Invalidate(Quoted(boolean) + " is not a bool");
    return *this;
  }
  return When(boolean, ConditionMode::If);
}

AnimatorTransition& AnimatorTransition::WhenFalse(std::string_view boolean) {
  // Needs no type check of its own: Accepts allows IfNot for Bool alone.
  return When(boolean, ConditionMode::IfNot);
}

AnimatorTransition& AnimatorTransition::WhenEquals(std::string_view integer, int value) {
  // The value is stored as a float, which holds integers exactly up to 16,777,216 in magnitude.
  return When(integer, ConditionMode::Equals, static_cast<float>(value));
}

AnimatorTransition& AnimatorTransition::WhenNotEqual(std::string_view integer, int value) {
  return When(integer, ConditionMode::NotEqual, static_cast<float>(value));
}

AnimatorTransition& AnimatorTransition::WhenGreater(std::string_view parameter, float value) {
  return When(parameter, ConditionMode::Greater, value);
}

AnimatorTransition& AnimatorTransition::WhenLess(std::string_view parameter, float value) {
  return When(parameter, ConditionMode::Less, value);
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  // A bad exit time is replaced, not treated as invalid, so the transition can still fire. 0 and
  // values above 1 are accepted as given.
  if (!std::isfinite(normalizedTime) || normalizedTime < 0) {
    Log::Warning("AnimatorController \"" + controller_->name() + "\": invalid exit time " +
                 std::to_string(normalizedTime) + ", using 1");
    normalizedTime = 1;
  }
  // Makes the exit time count even when there are conditions; without this flag hasExitTime() is
  // true only for an empty condition list.
  hasExitTime_ = true;
  exitTime_ = normalizedTime;
  return *this;
}

AnimatorTransition& AnimatorTransition::Duration(float seconds) {
  // Negative, NaN and infinite lengths all become 0 without a log line.
  duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.f;
  return *this;
}

AnimatorTransition& AnimatorTransition::CanTransitionToSelf(bool allowed) {
  canTransitionToSelf_ = allowed;
  return *this;
}

}  // namespace kelvora::platform
