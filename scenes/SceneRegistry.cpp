#include "scenes/SceneRegistry.h"

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "gameplay/AnaliticaNivel.h"
#include "language/LocalizationManager.h"
#include "online/KVUserProgressManager.h"
#include "platform/scene/Engine.h"
#include "platform/services/AnalyticsSink.h"
#include "scenes/CompanySceneBuilder.h"
#include "scenes/EdicionSceneBuilder.h"
#include "scenes/GameplaySceneBuilder.h"
#include "scenes/MenuPlaceholderSceneBuilder.h"

namespace kelvora {

namespace {

// Level results go to the analytics sink under the game's event names ("Nivel-1-1-F" with
// "resultado", "puntos", "estrellas"; "Minijuego-2-N" with "resultado", "estrellas").
// The analytics manager of the ads layer takes this over once it exists.
void ConnectLevelAnalytics() {
  AnaliticaNivel::Conectar(
      [](const std::string& nivel, const std::string& dificultad, const std::string& resultado, int puntos,
         int estrellas) {
        platform::AnalyticsSink::LogEvent("Nivel-" + nivel + "-" + dificultad,
                                          {{"resultado", resultado},
                                           {"puntos", static_cast<std::int64_t>(puntos)},
                                           {"estrellas", static_cast<std::int64_t>(estrellas)}});
      },
      [](const std::string& nivel, const std::string& dificultad, const std::string& resultado, int estrellas) {
        platform::AnalyticsSink::LogEvent("Minijuego-" + nivel + "-" + dificultad,
                                          {{"resultado", resultado}, {"estrellas", static_cast<std::int64_t>(estrellas)}});
      });
}

}  // namespace

void RegisterGameScenes(platform::Engine& engine) {
  KelvoraManager::SetLocalizacion(LocalizationManager::Enlace());
  DataManager::SetProgressChangedHandler([] { KVUserProgressManager::DataHasChange(); });
  engine.RegisterScene("company", &CompanySceneBuilder::Build);
  engine.RegisterScene("Menu", &MenuPlaceholderSceneBuilder::Build);
  engine.RegisterScene("Gameplay", &GameplaySceneBuilder::Build);
  engine.RegisterScene("Edicion", &EdicionSceneBuilder::Build);
  ConnectLevelAnalytics();
}

}  // namespace kelvora
