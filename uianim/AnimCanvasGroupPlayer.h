// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fades a UI group's opacity. A curve player (see AnimCurvePlayer.h).
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimCanvasGroupPlayer : public AnimCurvePlayer {
public:
  platform::Ref<platform::CanvasGroup> targetCG;
  float startAlpha = 0;
  float endAlpha = 1;
  /// The group's alpha when the player was last switched on.
  float currentAlpha = 1;

  float GetStartValue() const { return reverseStartEnd ? endAlpha : startAlpha; }
  float GetEndValue() const { return reverseStartEnd ? startAlpha : endAlpha; }

  void SetValueFromProgress(float progress) override;

protected:
  void OnEnable() override;
};

}  // namespace kelvora
