// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/NombresSonidos.h"

#include "core/IdiomasVoz.h"

namespace kelvora {

const std::vector<std::string>& NombresSonidos::Temas() {
  static const std::vector<std::string> temas = {"MainTheme",       "BrujaBuena",    "Puzzles",
                                                 "AmbienteBosque",  "MelodiaMarimbas", "SoloPercusion",
                                                 "VictoriaCoro",    "Transformacion", "FanfarriaVictoriaCorta"};
  return temas;
}

const std::vector<std::string>& NombresSonidos::Efectos() {
  static const std::vector<std::string> efectos = {"Boton", "Fanfarria", "Acierto", "Globo",  "Golpetazo",
                                                   "Gong",  "Derrape",   "Salida",  "logomelodia"};
  return efectos;
}

const std::vector<std::string>& NombresSonidos::IdiomasVoz() {
  // Copied in the order of kCodigosVoz, so a position here is also the voice index.
  static const std::vector<std::string> idiomas(kCodigosVoz.begin(), kCodigosVoz.end());
  return idiomas;
}

// Nine themes, nine effects and four fixed names make 22; each voice language adds three prompts
// and kElogios praises, so three languages give 22 + 27 = 49.
std::vector<std::string> NombresSonidos::Todos() {
  std::vector<std::string> out;
  for (const auto& t : Temas()) out.push_back(Tema(t));
  for (const auto& e : Efectos()) out.push_back(Efecto(e));
  out.insert(out.end(), {Error1(), Error2(), Pasos(), Vuelo()});
  for (const auto& i : IdiomasVoz()) {
    out.insert(out.end(), {Titulo(i), Vamos(i), Preparado(i)});
    for (int n = 1; n <= kElogios; ++n) out.push_back(Elogio(i, n));
  }
  return out;
}

}  // namespace kelvora
