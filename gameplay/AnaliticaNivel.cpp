// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/AnaliticaNivel.h"

namespace kelvora {

// Defines the two result hooks, each built with its own qualified name; the minigame one carries
// stars but no points.
platform::Hook<void(const std::string&, const std::string&, const std::string&, int, int)>
    AnaliticaNivel::EnviarResultadoNivel{"AnaliticaNivel::EnviarResultadoNivel"};
platform::Hook<void(const std::string&, const std::string&, const std::string&, int)>
    AnaliticaNivel::EnviarResultadoMinijuego{"AnaliticaNivel::EnviarResultadoMinijuego"};

}  // namespace kelvora
