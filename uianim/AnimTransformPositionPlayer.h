// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves an object, in its parent's space (localPosition) or in the world; axes not to be
// modified keep their present value. A curve player (see AnimCurvePlayer.h).
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "uianim/AnimVector3Player.h"

namespace kelvora {

class AnimTransformPositionPlayer : public AnimVector3Player {
public:
  /// The object moved.
  platform::Ref<platform::Object> m_transform;
  bool localPosition = true;

  void SetValueFromProgress(float progress) override;
};

}  // namespace kelvora
