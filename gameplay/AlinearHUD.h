#pragma once
// Keeps an object `Distancia` units in from the left or right side of the main camera's view,
// measured when the scene starts, whatever the screen's aspect.
#include "platform/scene/Component.h"

namespace kelvora {

class AlinearHUD : public platform::Component {
public:
  bool Izquierda = true;
  /// World units from the side.
  float Distancia = 1;

protected:
  void Start() override;
};

}  // namespace kelvora
