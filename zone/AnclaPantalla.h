// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps an object at a fixed distance from an edge of the main camera's view, measured when the
// scene starts, so the back button and the titles stay at the corners and the top on any screen.
#include "platform/scene/Component.h"

namespace kelvora {

class AnclaPantalla : public platform::Component {
public:
  enum class Borde { Ninguno, Izquierda, Derecha, Arriba, Abajo };

  Borde Horizontal = Borde::Ninguno;  ///< Izquierda, Derecha or Ninguno
  Borde Vertical = Borde::Ninguno;    ///< Arriba, Abajo or Ninguno
  /// World units from the chosen edges.
  float DistanciaX = 1;
  float DistanciaY = 1;

protected:
  void Start() override;
};

}  // namespace kelvora
