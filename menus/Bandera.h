// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flag of the language panel: the language code and the flag's picture resource.
#include <string>

namespace kelvora {

struct Bandera {
  std::string Idioma;
  std::string Boton;
};

}  // namespace kelvora
