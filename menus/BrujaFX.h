// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A witch figure's dust puff, played by animation events.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class ParticleEffect;
}

namespace kelvora {

class BrujaFX : public platform::Component {
public:
  BrujaFX();

  platform::Ref<platform::ParticleEffect> FXPolvo;
  int OrderInLayer = 0;

  void LanzaPolvo();

protected:
  void Awake() override;
};

}  // namespace kelvora
