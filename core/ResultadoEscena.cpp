// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultadoEscena.h"

#include <string>

#include "platform/base/Log.h"

namespace kelvora {

// Builds results from raw numbers, replacing unusable ones with a harmless value and a warning;
// DeNumero hands everything from 0 up to Puntos.
ResultadoEscena ResultadoEscena::Puntos(int puntos) {
  ResultadoEscena r;
  if (puntos < 0) {
    platform::Log::Warning("KelvoraManager: a level handed over " + std::to_string(puntos) + " points; 0 delivered");
    puntos = 0;
  }
  r._valor = puntos;
  return r;
}

ResultadoEscena ResultadoEscena::DeNumero(int numero) {
  if (numero >= 0) return Puntos(numero);
  // BrujaReiniciada is the lowest way back: -5 stops here, -4 reaches the cast.
  if (numero < static_cast<int>(Regreso::BrujaReiniciada)) {
    platform::Log::Warning("KelvoraManager: unknown handover value " + std::to_string(numero) + "; nothing to report");
    return {};
  }
  return static_cast<Regreso>(numero);
}

}  // namespace kelvora
