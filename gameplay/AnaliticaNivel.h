// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the level scene sends its analytics results. The analytics service lives in a layer beside
// this one, so the composition root connects it here at start-up; unconnected, results are dropped.
#include <functional>
#include <string>

namespace kelvora {

class AnaliticaNivel {
public:
  using EnvioNivel = std::function<void(const std::string& nivel, const std::string& dificultad,
                                        const std::string& resultado, int puntos, int estrellas)>;
  using EnvioMinijuego = std::function<void(const std::string& nivel, const std::string& dificultad,
                                            const std::string& resultado, int estrellas)>;

  /// Connects both senders for the run; empty functions disconnect.
  static void Conectar(EnvioNivel nivel, EnvioMinijuego minijuego);
  static void EnviarResultadoNivel(const std::string& nivel, const std::string& dificultad,
                                   const std::string& resultado, int puntos, int estrellas);
  static void EnviarResultadoMinijuego(const std::string& nivel, const std::string& dificultad,
                                       const std::string& resultado, int estrellas);
};

}  // namespace kelvora
