// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes a UI image's colour, all four channels or (onlyTransparency) the alpha alone.
// A curve player (see AnimCurvePlayer.h).
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"
#include "uianim/AnimColorPlayer.h"

namespace kelvora {

class AnimImageColorPlayer : public AnimColorPlayer {
public:
  platform::Ref<platform::Image> targetImage;

  void SetValueFromProgress(float progress) override;
};

/// The colour between s and e for a factor f (not clamped); with `onlyAlpha`, `current` keeps its
/// red, green and blue and takes the alpha alone.
platform::Color CurveColor(platform::Color s, platform::Color e, float f, bool onlyAlpha, platform::Color current);

}  // namespace kelvora
