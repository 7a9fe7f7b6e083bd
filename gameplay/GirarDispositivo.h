// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Held the wrong way (a screen taller than wide), the game shows a clear "turn the device"
// picture over everything: `Aviso` (a veil and the picture) is switched on while the screen
// stands upright and off again once it is turned.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class GirarDispositivo : public platform::Component {
public:
  platform::Ref<platform::Object> Aviso;

  bool mostrando() const;

protected:
  void Start() override { LateUpdate(); }
  void LateUpdate() override;
};

}  // namespace kelvora
