// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/AnaliticaNivel.h"

#include <utility>

namespace kelvora {
namespace {

AnaliticaNivel::EnvioNivel& Nivel() {
  static AnaliticaNivel::EnvioNivel f;
  return f;
}
AnaliticaNivel::EnvioMinijuego& Minijuego() {
  static AnaliticaNivel::EnvioMinijuego f;
  return f;
}

}  // namespace

void AnaliticaNivel::Conectar(EnvioNivel nivel, EnvioMinijuego minijuego) {
  Nivel() = std::move(nivel);
  Minijuego() = std::move(minijuego);
}

void AnaliticaNivel::EnviarResultadoNivel(const std::string& nivel, const std::string& dificultad,
                                          const std::string& resultado, int puntos, int estrellas) {
  if (Nivel()) Nivel()(nivel, dificultad, resultado, puntos, estrellas);
}

void AnaliticaNivel::EnviarResultadoMinijuego(const std::string& nivel, const std::string& dificultad,
                                              const std::string& resultado, int estrellas) {
  if (Minijuego()) Minijuego()(nivel, dificultad, resultado, estrellas);
}

}  // namespace kelvora
