// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A parameter declared by a controller, with its default. Each Animator keeps its own values.
#include <string>

namespace kelvora::platform {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

/// The value of one parameter; only the field of its type is used (triggers use `b`).
struct AnimatorValue {
  int i = 0;
  float f = 0;
  bool b = false;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Int;
  AnimatorValue defaultValue;
};

}  // namespace kelvora::platform
