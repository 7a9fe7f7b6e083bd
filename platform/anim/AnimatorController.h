// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state machine asset shared by the objects of one kind: parameters with defaults, states
// playing clips, a default state and transitions. Scene builders author it in code, then hand
// it to animators as std::shared_ptr<const AnimatorController>; it is not changed afterwards.
//
//   auto c = std::make_shared<AnimatorController>("Globo");
//   c->AddTrigger("ExplosionGlobo");
//   c->AddState("Flotar", flotar).AddState("Explotar", explotar);
//   c->AddAnyStateTransition("Explotar").WhenTrigger("ExplosionGlobo");
//
// Parameters and states must be declared before the transitions that name them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"

namespace kelvora::platform {

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "");
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  const std::string& name() const { return name_; }

  // ---- Parameters (a repeated name is logged and ignored) ----
  AnimatorController& AddInteger(std::string name, int defaultValue = 0);
  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);

  // ---- States ----
  /// Adds a state; the first one added is the default state. A repeated name is ignored (logged).
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                               float speed = 1);
  /// Unknown names are logged and leave the default unchanged.
  AnimatorController& SetDefaultState(std::string_view name);

  // ---- Transitions (references stay valid for the controller's life) ----
  AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
  /// Checked before the current state's own transitions, in the order added.
  AnimatorTransition& AddAnyStateTransition(std::string_view to);

  /// Index of the parameter or state, -1 when absent.
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  int defaultState() const { return defaultState_; }
  /// Transitions from any state, then those leaving `state`, each in the order added.
  const std::vector<const AnimatorTransition*>& anyStateTransitions() const { return any_; }
  const std::vector<const AnimatorTransition*>& transitionsFrom(int state) const;

 private:
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, AnimatorValue v);
  AnimatorTransition& Store(int from, int to, bool valid);

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  int defaultState_ = -1;
  std::vector<std::unique_ptr<AnimatorTransition>> transitions_;
  std::vector<const AnimatorTransition*> any_;
  std::vector<std::vector<const AnimatorTransition*>> byState_;
  std::vector<const AnimatorTransition*> none_;
};

}  // namespace kelvora::platform
