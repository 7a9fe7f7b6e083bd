// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/ResultadoEjercicio.h"

namespace kelvora {

// Holds one program-wide record in a function-local static, built on first use; Empezar overwrites
// all four fields at once.
ResultadoEjercicio& ResultadoEjercicio::Ultimo() {
  static ResultadoEjercicio r;
  return r;
}

void ResultadoEjercicio::Empezar(const std::string& escena, int tipo) { Ultimo() = {escena, tipo, false, 0}; }

}  // namespace kelvora
