// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exercise button of the zone hub: sends its entry to the hub and, when accepted, shrinks
// for a moment.
#include <string>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class ZonaDidacticaManager;

class BotonZonaDidactica : public platform::Component {
public:
  BotonZonaDidactica();

  void _finMostrarPulsacion();
  bool ReactsToTouch() const override { return true; }

  static constexpr float kEscalaPulsado = 0.7f, kDuracionPulsado = 0.3f;

  // ---- Fields, in declaration order ----
  std::string Entrada;
  bool Feedback = true;
  ZonaDidacticaManager* _zonaDidacticaManager = nullptr;
  platform::SpriteRenderer* _sr = nullptr;
  platform::Vector3 _escalaInicial = platform::Vector3::One();

protected:
  void Awake() override;
  void Start() override;
  void OnTouched() override;
};

}  // namespace kelvora
