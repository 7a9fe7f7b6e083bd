// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One exercise of the sums scene drawn from the shared generator: a sum (3), a subtraction (4) or
// a counting series (5), its answer and the three options in the order their pieces stand.
#include <array>
#include <vector>

namespace kelvora {

struct EjercicioAritmetico {
  int tipo = 3;
  /// Two operands (sum, subtraction) or the four shown terms (series).
  std::vector<int> terminos;
  int respuesta = 0;
  /// Option 0 is the answer, 1 and 2 the wrong ones; all three differ.
  std::array<int, 3> opciones{};
  /// Place (1 to 3) of the piece of each option.
  std::array<int, 3> orden{};

  /// Draws an exercise. `modo` 0 easy / 1 normal; `nivel` the saved level, 1 to 3 (above 3
  /// counts as 3, below 1 as 1). A `tipo` other than 4 or 5 is a sum.
  static EjercicioAritmetico Generar(int tipo, int modo, int nivel);
  /// Three places 1..3 in the order they were drawn.
  static std::array<int, 3> OrdenAleatorio();
};

}  // namespace kelvora
