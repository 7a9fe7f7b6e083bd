// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fills a UI image. A curve player (see AnimCurvePlayer.h).
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimImageFillPlayer : public AnimCurvePlayer {
public:
  platform::Ref<platform::Image> targetImage;
  float startFill = 0;
  float endFill = 1;
  /// The image's fill when the player was last switched on.
  float currentFill = 1;

  float GetStartValue() const { return reverseStartEnd ? endFill : startFill; }
  float GetEndValue() const { return reverseStartEnd ? startFill : endFill; }

  void SetValueFromProgress(float progress) override;

protected:
  void OnEnable() override;
};

}  // namespace kelvora
