// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One property of one object driven by a curve over a clip's time (seconds).
#include <string>

#include "platform/anim/AnimatedProperty.h"
#include "platform/anim/AnimationCurve.h"

namespace kelvora::platform {

struct AnimationTrack {
  /// "" for the animator's own object, else a descendant: "child" or "child/grandchild".
  std::string path;
  AnimatedProperty property = AnimatedProperty::PositionX;
  AnimationCurve curve;
};

}  // namespace kelvora::platform
