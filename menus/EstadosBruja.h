// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names a witch figure's animator moves for animation events and scene bindings.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
}

namespace kelvora {

class EstadosBruja : public platform::Component {
public:
  EstadosBruja();

  platform::Ref<platform::Animator> _animator;

  void EstablecerEstado(int estado);
  void IniciarTransformacion(int estado);
  void AvanzarPaso();
  void FinEstado() {}

protected:
  void Awake() override;
};

}  // namespace kelvora
