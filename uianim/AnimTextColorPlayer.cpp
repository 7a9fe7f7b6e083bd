// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimTextColorPlayer.h"

#include "uianim/AnimImageColorPlayer.h"

namespace kelvora {

// Tints a text through CurveColor, so texts blend by the same rule as images.
void AnimTextColorPlayer::SetValueFromProgress(float progress) {
  platform::Text* text = targetText ? targetText.Get() : targetRichText.Get();
  if (!text) {
    TargetMissing();
    return;
  }
  // The present colour is passed in because an alpha-only fade keeps its other channels.
  text->SetColor(CurveColor(GetStartValue(), GetEndValue(), Factor(progress), onlyTransparency, text->color()));
}

}  // namespace kelvora
