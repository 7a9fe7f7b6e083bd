// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimImageColorPlayer.h"

namespace kelvora {

// Tints an image by blending two colours per channel. The player passes in its ends, the curve
// factor and the image's present colour.
platform::Color CurveColor(platform::Color s, platform::Color e, float f, bool onlyAlpha, platform::Color current) {
  const float a = CurveLerp(s.a, e.a, f);
  // Red, green and blue come from current, so a tint set elsewhere during the play survives.
  if (onlyAlpha) return current.WithAlpha(a);
  return {CurveLerp(s.r, e.r, f), CurveLerp(s.g, e.g, f), CurveLerp(s.b, e.b, f), a};
}

void AnimImageColorPlayer::SetValueFromProgress(float progress) {
  platform::Image* image = targetImage.Get();
  if (!image) {
    TargetMissing();
    return;
  }
  image->SetColor(CurveColor(GetStartValue(), GetEndValue(), Factor(progress), onlyTransparency, image->color()));
}

}  // namespace kelvora
