// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scales an object (targetT when set, else the UI element targetRT); axes not to be modified
// keep their present value. A curve player (see AnimCurvePlayer.h).
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"
#include "uianim/AnimVector3Player.h"

namespace kelvora {

class AnimScalePlayer : public AnimVector3Player {
public:
  AnimScalePlayer() { endPos = platform::Vector3::One(); }

  platform::Ref<platform::Object> targetT;
  platform::Ref<platform::RectTransform> targetRT;

  void SetValueFromProgress(float progress) override;
};

}  // namespace kelvora
