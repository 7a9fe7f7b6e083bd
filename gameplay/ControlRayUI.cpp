// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/ControlRayUI.h"

#include <algorithm>

#include "platform/scene/Object.h"

namespace kelvora {

// Subtracts the height from _max: with the default limits and offset, a height of 0.25 gives a
// scale of 0.75.
void ControlRayUI::Seguir(float y) {
  if (!_fondoSlider) return;
  platform::Vector3 s = _fondoSlider->transform().localScale();
  s.y = std::clamp(_max - y - _offset, _min, _max);
  _fondoSlider->transform().SetLocalScale(s);
}

}  // namespace kelvora
