// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/EleccionNivelBot.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Random.h"

namespace kelvora {

// Draws an age, then taps its digits and the confirm button. The age is kept in a static, so it
// can still be read once the bot is gone.
int EleccionNivelBot::s_ultimaEdad = 0;

int EleccionNivelBot::UltimaEdad() { return s_ultimaEdad; }

void EleccionNivelBot::Start() {
  // With even draws, 3, 4 and 5 each come up one time in six, 6 and 7 one time in four.
  const int edad = platform::Random::RangeInclusive(0, 1) == 0 ? platform::Random::RangeInclusive(3, 5)
                                                                : platform::Random::RangeInclusive(6, 7);
  s_ultimaEdad = edad;
  platform::Log::Info("Autoplay: age entry types " + std::to_string(edad));
  for (char c : std::to_string(edad)) Tocar(std::string("Numero") + c);
  Tocar("BotonPlayEdad");
}

}  // namespace kelvora
