// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's analytics events: how levels, minigames and the learning zone are played. Most of
// what is told travels in the event's name (level and difficulty joined into it), so each
// combination is its own line in the reports. Fire and forget: the analytics service keeps,
// batches and sends them.
#include <string>

namespace kelvora {

class AnalyticsManager {
public:
  /// "Nivel-" + nivel + "-" + dificultad with "resultado", "puntos", "estrellas".
  static void EnviarResultadoNivel(const std::string& nivel, const std::string& dificultad,
                                   const std::string& resultado, int puntos, int estrellas);
  /// "Minijuego-" + nivel + "-" + dificultad with "resultado", "estrellas".
  static void EnviarResultadoMinijuego(const std::string& nivel, const std::string& dificultad,
                                       const std::string& resultado, int estrellas);
  /// "ZonaDidactica" with "dificultad".
  static void EnviarZonaDidactica(const std::string& dificultad);
  /// "ZD-" + juego + "-" + dificultad.
  static void EnviarJuegoZonaDidactica(const std::string& juego, const std::string& dificultad);
  /// "PantallaValorar" + the prompt's moment with "resultado" ("ok", "no" or "nunca").
  static void EnviarPantallaValorar(int momento, const std::string& resultado);
  static void SendWebViewShown(const std::string& game, int pageNumber, const std::string& language);
  static void SendWebViewInstall(const std::string& game, int pageNumber, const std::string& language);
  static void SendWebViewClose(const std::string& game, int pageNumber, const std::string& language);
};

}  // namespace kelvora
