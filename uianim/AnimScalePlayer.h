// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scales an object (targetT when set, else the UI element targetRT); axes not to be modified
// keep their present value. A curve player (see AnimCurvePlayer.h).
#include "platform/math/Vector2.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimScalePlayer : public AnimCurvePlayer {
public:
  platform::Ref<platform::Object> targetT;
  platform::Ref<platform::RectTransform> targetRT;
  platform::Vector3 startPos{0, 0, 0};
  platform::Vector3 endPos{1, 1, 1};
  bool modifyX = true;
  bool modifyY = true;
  bool modifyZ = true;

  platform::Vector3 GetStartValue() const { return reverseStartEnd ? endPos : startPos; }
  platform::Vector3 GetEndValue() const { return reverseStartEnd ? startPos : endPos; }

  void SetValueFromProgress(float progress) override;
};

}  // namespace kelvora
