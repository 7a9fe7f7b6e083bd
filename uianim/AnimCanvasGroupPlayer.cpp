// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimCanvasGroupPlayer.h"

namespace kelvora {

// Fades a canvas group by writing the curve-weighted alpha for each progress value it is given.
void AnimCanvasGroupPlayer::SetValueFromProgress(float progress) {
  platform::CanvasGroup* cg = targetCG.Get();
  if (!cg) {
    TargetMissing();
    return;
  }
  cg->SetAlpha(CurveLerp(GetStartValue(), GetEndValue(), Factor(progress)));
}

void AnimCanvasGroupPlayer::OnEnable() {
  // Read before the base call, which may start a play that overwrites alpha at once.
  if (platform::CanvasGroup* cg = targetCG.Get()) currentAlpha = cg->alpha();
  AnimCurvePlayer::OnEnable();
}

}  // namespace kelvora
