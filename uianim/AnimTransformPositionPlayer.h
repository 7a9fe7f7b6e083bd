// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves an object, in its parent's space (localPosition) or in the world; axes not to be
// modified keep their present value. A curve player (see AnimCurvePlayer.h).
#include "platform/math/Vector2.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {

class AnimTransformPositionPlayer : public AnimCurvePlayer {
public:
  /// The object moved.
  platform::Ref<platform::Object> m_transform;
  bool localPosition = true;
  platform::Vector3 startPos;
  platform::Vector3 endPos;
  bool modifyX = true;
  bool modifyY = true;
  bool modifyZ = true;

  platform::Vector3 GetStartValue() const { return reverseStartEnd ? endPos : startPos; }
  platform::Vector3 GetEndValue() const { return reverseStartEnd ? startPos : endPos; }

  void SetValueFromProgress(float progress) override;
};

}  // namespace kelvora
