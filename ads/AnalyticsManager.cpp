// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AnalyticsManager.h"

#include <cstdint>

#include "platform/services/AnalyticsSink.h"

namespace kelvora {

using platform::AnalyticsSink;

// Turns calls about levels, minigames, the learning zone, a prompt's result and web views into
// named events for AnalyticsSink. Each method logs one event and keeps no state, so no order of
// calls is needed: some arguments are joined into the name, others go as parameters.
void AnalyticsManager::EnviarResultadoNivel(const std::string& nivel, const std::string& dificultad,
                                            const std::string& resultado, int puntos, int estrellas) {
  // Level "3" on "facil" gives "Nivel-3-facil". The casts give both int values the 64-bit type the
  // parameters are built with.
  AnalyticsSink::LogEvent("Nivel-" + nivel + "-" + dificultad,
                          {{"resultado", resultado},
                           {"puntos", static_cast<std::int64_t>(puntos)},
                           {"estrellas", static_cast<std::int64_t>(estrellas)}});
}

void AnalyticsManager::EnviarResultadoMinijuego(const std::string& nivel, const std::string& dificultad,
                                                const std::string& resultado, int estrellas) {
  AnalyticsSink::LogEvent("Minijuego-" + nivel + "-" + dificultad,
                          {{"resultado", resultado}, {"estrellas", static_cast<std::int64_t>(estrellas)}});
}

void AnalyticsManager::EnviarZonaDidactica(const std::string& dificultad) {
  // The difficulty goes as a parameter here, so the entries of every difficulty share one event
  // name.
  AnalyticsSink::LogEvent("ZonaDidactica", {{"dificultad", dificultad}});
}

void AnalyticsManager::EnviarJuegoZonaDidactica(const std::string& juego, const std::string& dificultad) {
  AnalyticsSink::LogEvent("ZD-" + juego + "-" + dificultad);
}

void AnalyticsManager::EnviarPantallaValorar(int momento, const std::string& resultado) {
  // The number follows without a dash: momento 2 gives "PantallaValorar2".
  AnalyticsSink::LogEvent("PantallaValorar" + std::to_string(momento), {{"resultado", resultado}});
}

void AnalyticsManager::SendWebViewShown(const std::string& game, int pageNumber, const std::string& language) {
  // Game "x", page 2 and "es" give "WebView_Show-x-2-es"; the install and close events differ only
  // in the prefix.
  AnalyticsSink::LogEvent("WebView_Show-" + game + "-" + std::to_string(pageNumber) + "-" + language);
}

void AnalyticsManager::SendWebViewInstall(const std::string& game, int pageNumber, const std::string& language) {
  AnalyticsSink::LogEvent("WebView_Install-" + game + "-" + std::to_string(pageNumber) + "-" + language);
}

void AnalyticsManager::SendWebViewClose(const std::string& game, int pageNumber, const std::string& language) {
  AnalyticsSink::LogEvent("WebView_Close-" + game + "-" + std::to_string(pageNumber) + "-" + language);
}

}  // namespace kelvora
