// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the exercise scene played last reports: its scene and exercise kind, whether it was
// solved, and the child's mistakes on the way. Read by the command-line runs and the tests.
#include <string>

namespace kelvora {

struct ResultadoEjercicio {
  std::string escena;
  int tipo = 0;
  bool resuelto = false;
  int errores = 0;

  /// The record of the exercise scene loaded last (empty before any).
  static ResultadoEjercicio& Ultimo();
  /// A new exercise scene starts: clears the record.
  static void Empezar(const std::string& escena, int tipo);
};

}  // namespace kelvora
