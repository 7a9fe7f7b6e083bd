// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simple player for headless runs and benchmarks: it looks at what lies ahead of the hero and
// steers with one scripted finger, the way a child does, towards the nearest piece worth catching
// and away from wrong pieces and hazards. It touches nothing but the input.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class AutoplayBot : public platform::Component {
public:
  /// How far ahead of the hero the bot looks, world units.
  float Alcance = 7;

  /// The height it aims the hero at now (for tests).
  float alturaObjetivo() const { return _objetivo; }

protected:
  void Update() override;

private:
  float ElegirAltura(platform::Vector3 heroe) const;

  float _objetivo = -3;
  bool _pulsando = false;
};

}  // namespace kelvora
