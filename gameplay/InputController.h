// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns touches into the hero's motion every frame, runs the level's on-screen buttons and the
// back key, shows the tutorial to a child who keeps tapping and the help hint after 5 seconds
// without a press. The mouse reaches it as finger 0, so one path serves touch and desktop.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class AyudaGameplay;
class LevelManager;
class PlayerController;

class InputController : public platform::Component {
public:
  /// Layers of the on-screen buttons.
  int MascaraBotones = 1 << 5;

  int countFlappy() const { return _countFlappy; }
  bool tutorialMostrado() const { return _tutorialMostrado; }

protected:
  void Start() override;
  void Update() override;

private:
  void Boton(platform::Object& boton);
  void ContadorToques();

  platform::Ref<PlayerController> _playerController;
  platform::Ref<LevelManager> _lm;
  float _tiempoInactivo = 0;
  platform::Ref<AyudaGameplay> _ayuda;
  float _ultimoFlappy = -10;
  int _countFlappy = 0;
  int _personaje = 0;
  bool _tutorialMostrado = false;
};

}  // namespace kelvora
