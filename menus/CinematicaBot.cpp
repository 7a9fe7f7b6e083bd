// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/CinematicaBot.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace kelvora {

// Draws once whether and when to skip the film, then adds up frame times until that moment. A
// negative _saltarEn means that no skip is due.
void CinematicaBot::Start() {
  if (platform::Random::RangeInclusive(0, 1) == 1) _saltarEn = platform::Random::Range(0.5f, 8.f);
  platform::Log::Info(_saltarEn < 0 ? std::string("Autoplay: the film is watched to its end")
                                    : "Autoplay: the film is skipped after " + std::to_string(_saltarEn) + " s");
}

void CinematicaBot::Update() {
  _t += platform::Time::DeltaTime();
  if (_saltarEn >= 0 && _t >= _saltarEn) {
    // Back to negative, or the tap would be requested again on every later frame.
    _saltarEn = -1;
    Pausa = 0;
    Tocar("BotonCinematicaSkip");
  }
  ToquesBot::Update();
}

}  // namespace kelvora
