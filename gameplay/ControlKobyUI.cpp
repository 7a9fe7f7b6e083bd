// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/ControlKobyUI.h"

#include <algorithm>

#include "platform/scene/Object.h"

namespace kelvora {

// Stretches the background vertically to the height plus _offset, keeping its other scales; the
// clamp needs _min no greater than _max.
void ControlKobyUI::Seguir(float y) {
  if (!_fondoSlider) return;
  platform::Vector3 s = _fondoSlider->transform().localScale();
  s.y = std::clamp(y + _offset, _min, _max);
  _fondoSlider->transform().SetLocalScale(s);
}

}  // namespace kelvora
