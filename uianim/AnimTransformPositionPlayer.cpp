// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimTransformPositionPlayer.h"

namespace kelvora {

// Moves an object between two points on the enabled axes, following the curve.
void AnimTransformPositionPlayer::SetValueFromProgress(float progress) {
  platform::Object* o = m_transform.Get();
  if (!o) {
    TargetMissing();
    return;
  }
  const platform::Vector3 v = CurveLerp(GetStartValue(), GetEndValue(), Factor(progress));
  platform::Transform& t = o->transform();
  // Read and write must use the same space, or the disabled axes would shift under a parent that
  // is moved, rotated or scaled.
  platform::Vector3 p = localPosition ? t.localPosition() : t.position();
  if (modifyX) p.x = v.x;
  if (modifyY) p.y = v.y;
  if (modifyZ) p.z = v.z;
  if (localPosition) t.SetLocalPosition(p);
  else t.SetPosition(p);
}

}  // namespace kelvora
