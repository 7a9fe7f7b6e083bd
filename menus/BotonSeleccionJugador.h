// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A character icon of the character screen: a touch picks its character.
#include "menus/BotonTactil.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class SeleccionjugadorManager;

class BotonSeleccionJugador : public BotonTactil {
public:
  int Seleccion = 0;
  platform::Ref<SeleccionjugadorManager> _seleccionjugadorManager;

  void Pulsar() override;

protected:
  void Awake() override;
};

}  // namespace kelvora
