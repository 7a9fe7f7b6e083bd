// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimImageFillPlayer.h"

namespace kelvora {

// Fills an image by writing the curve-weighted amount for each progress value it is given.
void AnimImageFillPlayer::SetValueFromProgress(float progress) {
  platform::Image* image = targetImage.Get();
  if (!image) {
    TargetMissing();
    return;
  }
  image->SetFillAmount(CurveLerp(GetStartValue(), GetEndValue(), Factor(progress)));
}

void AnimImageFillPlayer::OnEnable() {
  // Read before the base call, which may start a play that changes the fill at once.
  if (platform::Image* image = targetImage.Get()) currentFill = image->fillAmount();
  AnimCurvePlayer::OnEnable();
}

}  // namespace kelvora
