// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The credits' back button: a touch starts the camera's way out ("Salir") and loads "Menu" a
// second later.
#include "menus/BotonTactil.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
}

namespace kelvora {

class BotonVolverCreditos : public BotonTactil {
public:
  BotonVolverCreditos();

  platform::Ref<platform::Animator> _animCamera;

  void Pulsar() override;

protected:
  void Start() override;
  void Update() override;

private:
  void _cargarMenu();
};

}  // namespace kelvora
