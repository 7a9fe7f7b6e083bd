// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Cinematica", the film of the first run. It is marked as seen the moment it starts, so a run
// cut short never shows it again. The camera's fade opens it from black; the film's last event
// (or the skip button) sets the fade's target to black, and once black the age entry loads.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Animator;
}

namespace kelvora {

class Fundido;

class CinematicaManager : public platform::Component {
public:
  CinematicaManager();

  platform::Ref<platform::Animator> _animator;
  platform::Ref<kelvora::Fundido> _fundido;
  float _fundidoObjetivo = 0;
  float _fundidoSpeed = 1;

  /// The fade's target opacity: 0 clear, 1 black (the film's events; the skip button sets 1).
  void Fundido(float objetivo);
  /// Loads "EleccionNivel".
  void cargarMenu();

protected:
  void Start() override;
  void Update() override;

private:
  bool _cargando = false;
};

}  // namespace kelvora
