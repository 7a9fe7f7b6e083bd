// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes a UI element's size; a dimension not to be modified keeps its present value.
// A curve player (see AnimCurvePlayer.h).
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimRectTransformSizeDeltaPlayer : public AnimCurvePlayer {
public:
  platform::Ref<platform::RectTransform> targetRT;
  platform::Vector2 startSizeDelta;
  platform::Vector2 endSizeDelta;
  bool modifyWidth = true;
  bool modifyHeight = true;

  platform::Vector2 GetStartValue() const { return reverseStartEnd ? endSizeDelta : startSizeDelta; }
  platform::Vector2 GetEndValue() const { return reverseStartEnd ? startSizeDelta : endSizeDelta; }
  /// x and y are taken.
  void SetStartValue(platform::Vector3 newValue) { startSizeDelta = newValue.xy(); }
  void SetEndValue(platform::Vector3 newValue) { endSizeDelta = newValue.xy(); }

  void SetValueFromProgress(float progress) override;
  void SetStartValueAsCurrent() override;
};

}  // namespace kelvora
