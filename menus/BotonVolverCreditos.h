// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The credits' back button: a touch starts the camera's way out ("Salir") and loads "Menu" a
// second later.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
}

namespace kelvora {

class BotonVolverCreditos : public platform::Component {
public:
  BotonVolverCreditos();

  platform::Ref<platform::Animator> _animCamera;

  void Pulsar();

protected:
  void Start() override;
  void Update() override;
  bool ReactsToTouch() const override { return true; }
  void OnTouched() override { Pulsar(); }

private:
  void _cargarMenu();
};

}  // namespace kelvora
