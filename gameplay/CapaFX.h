// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts the particle effect of its object on a given drawing layer and order when the scene
// starts, so the effect draws in front of or behind that layer's pictures.
#include <string>

#include "platform/scene/Component.h"

namespace kelvora {

class CapaFX : public platform::Component {
public:
  std::string NombreDeCapa = "Default";
  int OrdenEnCapa = 0;

protected:
  void Start() override;
};

}  // namespace kelvora
