// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A state of a controller: a name, the clip it plays (none: an empty state of length 0) and a
// speed multiplier.
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"

namespace kelvora::platform {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
};

}  // namespace kelvora::platform
