// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why the parental gate is shown. Each reason has the heading the gate shows above the number
// words, a key of the strings file looked up in the current language.
#include <string_view>

#include "language/TextoLocalizable.h"

namespace kelvora {

enum class ParentalControlObjective { REVIEW, MOREGAMES, UPDATE, LOGIN, PRIVACY };

/// The value's name as written above ("LOGIN"), for log lines; "" for a value outside the list.
constexpr std::string_view Name(ParentalControlObjective objective) {
  switch (objective) {
    case ParentalControlObjective::REVIEW: return "REVIEW";
    case ParentalControlObjective::MOREGAMES: return "MOREGAMES";
    case ParentalControlObjective::UPDATE: return "UPDATE";
    case ParentalControlObjective::LOGIN: return "LOGIN";
    case ParentalControlObjective::PRIVACY: return "PRIVACY";
  }
  return "";
}

/// The heading's Spanish key; "" for a value outside the list (it has no text).
constexpr const char* TextKey(ParentalControlObjective objective) {
  switch (objective) {
    case ParentalControlObjective::REVIEW: return TextoLocalizable("Para valorar la app");
    case ParentalControlObjective::MOREGAMES: return TextoLocalizable("Para ver más juegos de Kelvora");
    case ParentalControlObjective::UPDATE: return TextoLocalizable("ACTUALIZAR");
    case ParentalControlObjective::LOGIN: return TextoLocalizable("Vincular usuario");
    case ParentalControlObjective::PRIVACY: return TextoLocalizable("Para leer la política de privacidad");
  }
  return "";
}

}  // namespace kelvora
