// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of a level file's group list: what it places, in which colour, how often, how many
// pieces, and the objects placed just before and after it.
#include <string>

namespace kelvora {

struct Grupo {
  /// "Gato", "Pajaro", "Bruja" (hazards), "Diferente", "Estrella", or anything else: the target.
  std::string forma;
  /// "Igual": the target colour; anything else: one other colour for the whole group.
  std::string color;
  /// Occurrences left to place; the level engine counts it down.
  int cantidad = 0;
  /// Pieces in the formation: 1, 3, 5, 10 or 20 (anything else places one).
  int tamanno = 0;
  std::string objetoantes;
  std::string objetodespues;
};

}  // namespace kelvora
