// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One condition of a transition on a controller parameter (by index).

namespace kelvora::platform {

enum class ConditionMode {
  If,        ///< bool true, or trigger set
  IfNot,     ///< bool false
  Equals,    ///< int == threshold
  NotEqual,  ///< int != threshold
  Greater,   ///< int or float > threshold
  Less,      ///< int or float < threshold
};

struct AnimatorCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

}  // namespace kelvora::platform
