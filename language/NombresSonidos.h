// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource names of the game's sounds (under sounds/), shared by the scenes that set the
// sound fields and by the checks that every one was generated.
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

class NombresSonidos {
public:
  /// Praises per voice language: "voz/<idioma>/elogio-1" ...
  static constexpr int kElogios = 6;

  /// Theme names used by the code, each recorded at "musica/<name>".
  static const std::vector<std::string>& Temas();
  /// Effect names of the effects list, each at "efectos/<name>" ("Error" has its two variants).
  static const std::vector<std::string>& Efectos();
  static std::string Tema(std::string_view nombre) { return "musica/" + std::string(nombre); }
  static std::string Efecto(std::string_view nombre) { return "efectos/" + std::string(nombre); }
  static std::string Error1() { return "efectos/Error1"; }
  static std::string Error2() { return "efectos/Error2"; }
  static std::string Pasos() { return "efectos/pasos"; }
  static std::string Vuelo() { return "efectos/vuelo"; }

  /// The voice languages in clip-array order.
  static const std::vector<std::string>& IdiomasVoz();
  static std::string Titulo(std::string_view idioma) { return Voz(idioma, "titulo"); }
  static std::string Vamos(std::string_view idioma) { return Voz(idioma, "vamos"); }
  static std::string Preparado(std::string_view idioma) { return Voz(idioma, "preparado"); }
  /// Praise `n`, 1 to kElogios.
  static std::string Elogio(std::string_view idioma, int n) { return Voz(idioma, "elogio-" + std::to_string(n)); }
  /// Every clip name above (themes, effects, loops and prompts).
  static std::vector<std::string> Todos();

private:
  static std::string Voz(std::string_view idioma, std::string_view clip) {
    return "voz/" + std::string(idioma) + "/" + std::string(clip);
  }
};

}  // namespace kelvora
