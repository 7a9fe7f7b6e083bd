// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes a UI image's colour, all four channels or (onlyTransparency) the alpha alone.
// A curve player (see AnimCurvePlayer.h).
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimImageColorPlayer : public AnimCurvePlayer {
public:
  platform::Ref<platform::Image> targetImage;
  platform::Color startValue = platform::Color::White();
  platform::Color endValue = platform::Color::White();
  bool onlyTransparency = false;

  platform::Color GetStartValue() const { return reverseStartEnd ? endValue : startValue; }
  platform::Color GetEndValue() const { return reverseStartEnd ? startValue : endValue; }

  void SetValueFromProgress(float progress) override;
};

/// The colour between s and e for a factor f (not clamped); with `onlyAlpha`, `current` keeps its
/// red, green and blue and takes the alpha alone.
platform::Color CurveColor(platform::Color s, platform::Color e, float f, bool onlyAlpha, platform::Color current);

}  // namespace kelvora
