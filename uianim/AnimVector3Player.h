// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the players of an object's position and scale share: the values at the curve's two ends,
// swapped when played in reverse, and which axes change (the others keep their present value).
// A curve player (see AnimCurvePlayer.h).
#include "platform/math/Vector2.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimVector3Player : public AnimCurvePlayer {
public:
  platform::Vector3 startPos{0, 0, 0};
  platform::Vector3 endPos{0, 0, 0};
  bool modifyX = true;
  bool modifyY = true;
  bool modifyZ = true;

  platform::Vector3 GetStartValue() const { return reverseStartEnd ? endPos : startPos; }
  platform::Vector3 GetEndValue() const { return reverseStartEnd ? startPos : endPos; }
};

}  // namespace kelvora
