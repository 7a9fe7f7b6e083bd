// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimScalePlayer.h"

namespace kelvora {

// Scales an object or UI element between two vectors, on the enabled axes.
void AnimScalePlayer::SetValueFromProgress(float progress) {
  platform::Transform* t = nullptr;
  if (platform::Object* o = targetT.Get()) t = &o->transform();
  else if (platform::RectTransform* rt = targetRT.Get()) t = &rt->transform();
  if (!t) {
    TargetMissing();
    return;
  }
  // The factor is not clamped: going from 0 to 1, a curve value of 1.1 gives a scale of 1.1.
  const platform::Vector3 v = CurveLerp(GetStartValue(), GetEndValue(), Factor(progress));
  platform::Vector3 s = t->localScale();
  if (modifyX) s.x = v.x;
  if (modifyY) s.y = v.y;
  if (modifyZ) s.z = v.z;
  t->SetLocalScale(s);
}

}  // namespace kelvora
