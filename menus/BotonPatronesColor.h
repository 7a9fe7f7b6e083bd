// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings panel's switch of the colour patterns: a touch turns them on or off and saves it;
// the button shows its state (gray when off), from the saved value whenever it is enabled.
#include "menus/BotonTactil.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class BotonPatronesColor : public BotonTactil {
public:
  void Pulsar() override;

protected:
  void OnEnable() override { _mostrar(); }

private:
  void _mostrar();
};

}  // namespace kelvora
