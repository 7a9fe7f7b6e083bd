// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One character of the character screen (index = character number 0 to 3): the big figure, the
// mark shown with the chosen one, and its icon button (pictures and touch area).
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Object;
}

namespace kelvora {

struct AvatarJugador {
  platform::Ref<platform::Object> Jugador;
  platform::Ref<platform::Object> Confirmado;
  platform::Ref<platform::Object> IconoSeleccion;
};

}  // namespace kelvora
