// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The height gauge of the mother: a marker slides up and down with her height.
#include "gameplay/ControlAlturaUI.h"

namespace kelvora {

class ControlRiloUI : public ControlAlturaUI {
public:
  platform::Ref<platform::Object> _slider;
  float _minY = 0, _maxY = 1, _offsetY = 0;

protected:
  void Seguir(float y) override;
};

}  // namespace kelvora
