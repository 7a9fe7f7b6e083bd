// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The height gauge of the little one: its background shrinks as she climbs (it runs the other
// way).
#include "gameplay/ControlAlturaUI.h"

namespace kelvora {

class ControlRayUI : public ControlAlturaUI {
public:
  platform::Ref<platform::Object> _fondoSlider;
  float _min = 0, _max = 1, _offset = 0;

protected:
  void Seguir(float y) override;
};

}  // namespace kelvora
