// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the colour players share (an image's, a text's): the colours at the curve's two ends,
// swapped when played in reverse, and whether the alpha alone changes. A curve player (see
// AnimCurvePlayer.h).
#include "platform/math/Color.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimColorPlayer : public AnimCurvePlayer {
public:
  platform::Color startValue = platform::Color::White();
  platform::Color endValue = platform::Color::White();
  bool onlyTransparency = false;

  platform::Color GetStartValue() const { return reverseStartEnd ? endValue : startValue; }
  platform::Color GetEndValue() const { return reverseStartEnd ? startValue : endValue; }
};

}  // namespace kelvora
