// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimRectTransformPositionPlayer.h"

namespace kelvora {

// Slides a UI element between two anchored positions, following the curve.
void AnimRectTransformPositionPlayer::SetValueFromProgress(float progress) {
  platform::RectTransform* rt = targetRT.Get();
  if (!rt) {
    TargetMissing();
    return;
  }
  const platform::Vector2 v = CurveLerp(GetStartValue(), GetEndValue(), Factor(progress));
  // Starting from the present position lets other code drive a disabled axis during the play.
  platform::Vector2 p = rt->anchoredPosition();
  if (modifyX) p.x = v.x;
  if (modifyY) p.y = v.y;
  rt->SetAnchoredPosition(p);
}

void AnimRectTransformPositionPlayer::SetStartValueAsCurrent() {
  // Writes startPos whatever the direction, so a reverse play will end at this position.
  if (platform::RectTransform* rt = targetRT.Get()) startPos = rt->anchoredPosition();
  else TargetMissing();
}

}  // namespace kelvora
