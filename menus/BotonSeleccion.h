// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A witch's play, replay or minigame button in the forest.
#include "menus/BotonTactil.h"

namespace kelvora {

class BotonSeleccion : public BotonTactil {
public:
  int NumeroBruja = 1;
  bool BotonReinicio = false;
  bool BotonMinijuego = false;

  void Pulsar() override;
};

}  // namespace kelvora
