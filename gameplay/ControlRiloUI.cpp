// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/ControlRiloUI.h"

#include <algorithm>

#include "platform/scene/Object.h"

namespace kelvora {

// Moves the marker in world space, holding its y between _minY and _maxY and keeping x and z.
void ControlRiloUI::Seguir(float y) {
  if (!_slider) return;
  platform::Vector3 p = _slider->transform().position();
  p.y = std::clamp(y + _offsetY, _minY, _maxY);
  _slider->transform().SetPosition(p);
}

}  // namespace kelvora
