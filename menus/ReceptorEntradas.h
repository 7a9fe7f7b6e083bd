// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A menu scene's manager that takes named inputs from its buttons (the age entry's, on the scene
// object "EleccionNivelManager"); BotonEleccionNivel finds it through this.
#include <string_view>

namespace kelvora {

class ReceptorEntradas {
public:
  virtual ~ReceptorEntradas() = default;
  /// Feeds an input; true when it had an effect (the button then shows its press).
  virtual bool EntradaMenu(std::string_view entrada) = 0;
};

}  // namespace kelvora
