// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A menu button: a touch sends its input to the forest menu; when the menu reports an effect it
// shrinks to 0.7 of its size for 0.15 s. Ignored while the sign-in screen or the parental gate
// is up.
#include <string>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class SpriteRenderer;
}

namespace kelvora {

class MenuManager;

class Boton : public platform::Component {
public:
  Boton();

  std::string Entrada;
  bool Feedback = true;
  platform::Ref<MenuManager> _menuManager;
  platform::Ref<platform::SpriteRenderer> _sr;
  platform::Vector3 _escalaInicial = platform::Vector3::One();

  /// What a touch does (also for bots and tests).
  void Pulsar();
  bool ReactsToTouch() const override { return true; }

protected:
  void Awake() override;
  void OnTouched() override;

private:
  void _finMostrarPulsacion();
};

}  // namespace kelvora
