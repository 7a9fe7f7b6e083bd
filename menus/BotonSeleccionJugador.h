// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A character icon of the character screen: a touch picks its character.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class SeleccionjugadorManager;

class BotonSeleccionJugador : public platform::Component {
public:
  int Seleccion = 0;
  platform::Ref<SeleccionjugadorManager> _seleccionjugadorManager;

  void Pulsar();

protected:
  void Awake() override;
  bool ReactsToTouch() const override { return true; }
  void OnTouched() override { Pulsar(); }
};

}  // namespace kelvora
