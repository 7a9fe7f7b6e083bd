// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves a UI element's anchored position; an axis not to be modified keeps its present value.
// A curve player (see AnimCurvePlayer.h).
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimRectTransformPositionPlayer : public AnimCurvePlayer {
public:
  platform::Ref<platform::RectTransform> targetRT;
  platform::Vector2 startPos;
  platform::Vector2 endPos;
  bool modifyX = true;
  bool modifyY = true;

  platform::Vector2 GetStartValue() const { return reverseStartEnd ? endPos : startPos; }
  platform::Vector2 GetEndValue() const { return reverseStartEnd ? startPos : endPos; }
  /// x and y are taken.
  void SetStartValue(platform::Vector3 newValue) { startPos = newValue.xy(); }
  void SetEndValue(platform::Vector3 newValue) { endPos = newValue.xy(); }

  void SetValueFromProgress(float progress) override;
  void SetStartValueAsCurrent() override;
};

}  // namespace kelvora
