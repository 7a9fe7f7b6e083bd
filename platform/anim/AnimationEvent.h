// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A named operation called on the animator's object when the playhead crosses `time`.
// Operations take no arguments; one that needs the event's parameter reads it from
// Animator::CurrentEvent() while it runs.
#include <string>

namespace kelvora::platform {

struct AnimationEvent {
  float time = 0;  ///< seconds from the clip's start
  std::string operation;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0;
};

}  // namespace kelvora::platform
