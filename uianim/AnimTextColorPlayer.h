// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes a text's colour (the plain text when set, else the rich text label), all four channels
// or (onlyTransparency) the alpha alone. A curve player (see AnimCurvePlayer.h).
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "uianim/AnimColorPlayer.h"

namespace kelvora {

class AnimTextColorPlayer : public AnimColorPlayer {
public:
  platform::Ref<platform::Text> targetText;
  platform::Ref<platform::Text> targetRichText;

  void SetValueFromProgress(float progress) override;
};

}  // namespace kelvora
