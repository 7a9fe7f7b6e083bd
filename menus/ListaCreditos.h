// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The credits file "XML/creditos": the game's name, its makers, and the libraries, fonts and
// voice it uses with their licences. A missing or broken file gives an empty list and a log line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct Credito {
  std::string nombre;
  std::string licencia;
  /// Shared-object stems of a linked library ("SDL2-2.0" for libSDL2-2.0.so.0).
  std::vector<std::string> enlace;
};

struct ListaCreditos {
  std::string juego;
  std::string autores;
  std::vector<Credito> bibliotecas;
  std::vector<Credito> fuentes;
  std::vector<Credito> voces;

  static std::optional<ListaCreditos> Leer(std::string_view xml, std::string* error = nullptr);
  /// The game's own file, through the resources.
  static ListaCreditos Cargar();
  /// Whether a library linked under the stem `soname` ("SDL2-2.0") is named.
  bool Nombra(std::string_view stem) const;
};

}  // namespace kelvora
