// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One witch of the forest as the scene lays her out: her figure, cage, padlock and buttons, the
// pivot position that centres her, her last state and the spell pictures of her states.
#include <string>
#include <vector>

#include "platform/scene/EngineClasses.h"
#include "platform/scene/Ref.h"

namespace kelvora {

struct PresentacionBruja {
  platform::Ref<platform::Object> Bruja;
  /// Picture resource of her portrait.
  std::string FotoBruja;
  float PosicionPivote = 0;
  platform::Ref<platform::Object> Carcel;
  platform::Ref<platform::Object> BotonPlay;
  platform::Ref<platform::Object> Minijuego;
  platform::Ref<platform::Object> BotonPlayMinijuego;
  platform::Ref<platform::Object> BotonRepetir;
  platform::Ref<platform::Object> Candado;
  platform::Ref<platform::Animator> Animacion;
  int UltimoEstado = 1;
  /// Picture resources, index = state - 1.
  std::vector<std::string> Hechizos;
};

}  // namespace kelvora
