// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A witch's play, replay or minigame button in the forest.
#include "platform/scene/Component.h"

namespace kelvora {

class BotonSeleccion : public platform::Component {
public:
  int NumeroBruja = 1;
  bool BotonReinicio = false;
  bool BotonMinijuego = false;

  void Pulsar();
  bool ReactsToTouch() const override { return true; }

protected:
  void OnTouched() override { Pulsar(); }
};

}  // namespace kelvora
