// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes a text's colour (the plain text when set, else the rich text label), all four channels
// or (onlyTransparency) the alpha alone. A curve player (see AnimCurvePlayer.h).
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimTextColorPlayer : public AnimCurvePlayer {
public:
  platform::Ref<platform::Text> targetText;
  platform::Ref<platform::Text> targetRichText;
  platform::Color startValue = platform::Color::White();
  platform::Color endValue = platform::Color::White();
  bool onlyTransparency = false;

  platform::Color GetStartValue() const { return reverseStartEnd ? endValue : startValue; }
  platform::Color GetEndValue() const { return reverseStartEnd ? startValue : endValue; }

  void SetValueFromProgress(float progress) override;
};

}  // namespace kelvora
