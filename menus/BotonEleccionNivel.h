// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button of the age entry: a touch sends its input to the manager on "EleccionNivelManager";
// when that reports an effect the button shrinks to 0.7 of its size for 0.3 s.
#include <string>

#include "menus/BotonTactil.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class ReceptorEntradas;

class BotonEleccionNivel : public BotonTactil {
public:
  BotonEleccionNivel();

  std::string Entrada;
  bool Feedback = true;
  platform::Ref<platform::SpriteRenderer> _sr;
  platform::Vector3 _escalaInicial = platform::Vector3::One();

  void Pulsar() override;

protected:
  void Awake() override;

private:
  ReceptorEntradas* Receptor() const;
  platform::Ref<platform::Component> _eleccionNivelManager;
};

}  // namespace kelvora
