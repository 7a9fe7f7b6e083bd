// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the level scene sends its analytics results. The analytics service lives in a layer beside
// this one, so the composition root connects these hooks at start-up; unconnected, results are
// dropped.
#include <string>

#include "platform/base/Hook.h"

namespace kelvora {

class AnaliticaNivel {
public:
  /// Hook: a level's result ("exito", "fracaso" …) with its points and stars.
  static platform::Hook<void(const std::string& nivel, const std::string& dificultad, const std::string& resultado,
                             int puntos, int estrellas)>
      EnviarResultadoNivel;
  /// Hook: a minigame's result with its stars.
  static platform::Hook<void(const std::string& nivel, const std::string& dificultad, const std::string& resultado,
                             int estrellas)>
      EnviarResultadoMinijuego;
};

}  // namespace kelvora
