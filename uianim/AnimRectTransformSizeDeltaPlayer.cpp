// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimRectTransformSizeDeltaPlayer.h"

namespace kelvora {

// Resizes a UI element between two size deltas, following the curve.
void AnimRectTransformSizeDeltaPlayer::SetValueFromProgress(float progress) {
  platform::RectTransform* rt = targetRT.Get();
  if (!rt) {
    TargetMissing();
    return;
  }
  const platform::Vector2 v = CurveLerp(GetStartValue(), GetEndValue(), Factor(progress));
  // Starting from the present size lets other code drive a disabled dimension during the play.
  platform::Vector2 s = rt->sizeDelta();
  if (modifyWidth) s.x = v.x;
  if (modifyHeight) s.y = v.y;
  rt->SetSizeDelta(s);
}

void AnimRectTransformSizeDeltaPlayer::SetStartValueAsCurrent() {
  // Writes startSizeDelta whatever the direction, so a reverse play will end at this size.
  if (platform::RectTransform* rt = targetRT.Get()) startSizeDelta = rt->sizeDelta();
  else TargetMissing();
}

}  // namespace kelvora
