// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button of the level's end screens: touched, it calls one named operation of the level engine
// (goToMenu, RepetirGameplay). The on-screen buttons of play are handled by the input controller.
#include <string>

#include "platform/scene/Component.h"

namespace kelvora {

class BotonNivel : public platform::Component {
public:
  std::string Operacion = "goToMenu";
  bool ReactsToTouch() const override { return true; }

protected:
  void OnTouched() override;
};

}  // namespace kelvora
