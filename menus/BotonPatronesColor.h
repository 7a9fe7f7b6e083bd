// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings panel's switch of the colour patterns: a touch turns them on or off and saves it;
// the button shows its state (gray when off), from the saved value whenever it is enabled.
#include "platform/scene/Component.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class BotonPatronesColor : public platform::Component {
public:
  void Pulsar();
  bool ReactsToTouch() const override { return true; }

protected:
  void OnEnable() override { _mostrar(); }
  void OnTouched() override { Pulsar(); }

private:
  void _mostrar();
};

}  // namespace kelvora
