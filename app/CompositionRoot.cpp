#include "app/CompositionRoot.h"

#include <cstdint>
#include <string>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "core/Manager.h"  // IWYU pragma: keep (its hook is listed below)
#include "gameplay/AnaliticaNivel.h"
#include "language/Idiomas.h"
#include "language/LocalizationManager.h"
#include "language/MusicManager.h"
#include "online/KVUserProgressManager.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Device.h"
#include "uianim/AnimCurvePlayer.h"

namespace kelvora {
namespace {

// Level results under the game's event names ("Nivel-1-1-F" with "resultado", "puntos",
// "estrellas"; "Minijuego-2-N" with "resultado", "estrellas").
void EnviarNivel(const std::string& nivel, const std::string& dificultad, const std::string& resultado, int puntos,
                 int estrellas) {
  platform::AnalyticsSink::LogEvent("Nivel-" + nivel + "-" + dificultad,
                                    {{"resultado", resultado},
                                     {"puntos", static_cast<std::int64_t>(puntos)},
                                     {"estrellas", static_cast<std::int64_t>(estrellas)}});
}

void EnviarMinijuego(const std::string& nivel, const std::string& dificultad, const std::string& resultado,
                     int estrellas) {
  platform::AnalyticsSink::LogEvent("Minijuego-" + nivel + "-" + dificultad,
                                    {{"resultado", resultado}, {"estrellas", static_cast<std::int64_t>(estrellas)}});
}

}  // namespace

void ConnectLayers() {
  // core -> language: the game manager loads the strings file and switches the interface
  // language, but the translation store sits in the language layer above it.
  KelvoraManager::SetLocalizacion(LocalizationManager::Enlace());

  // core -> language: the saved language defaults to the device's; which game language a system
  // locale means is the language table's to say, one layer up.
  DataManager::SetSystemLanguageSource([] {
    return std::string(Idiomas::DesdeSistema(platform::Device::SystemLanguage(), platform::Device::SystemRegion()));
  });

  // core -> online: every saved change of progress is reported to progress sync, which talks
  // to the server from the online layer.
  DataManager::SetProgressChangedHandler([] { KVUserProgressManager::DataHasChange(); });

  // gameplay -> ads: the level scene reports its results; analytics is a sibling layer that the
  // level may not include. Until the analytics manager exists, events go straight to the sink.
  AnaliticaNivel::Conectar(&EnviarNivel, &EnviarMinijuego);

  // uianim -> language: a curve player's timed sounds are game effects, played by the music
  // manager of the language layer, a sibling the toolkit may not include.
  AnimCurvePlayer::SetSoundPlayer([](const std::string& sonido) {
    if (MusicManager* mm = MusicManager::Instance()) mm->DisparaSonido(sonido);
  });

  // core -> ads: the zone's scene managers ask for an interstitial when they leave
  // (Manager::SetInterstitialRequester). The ads layer has no ad manager yet, so this hook is
  // not connected and a request is logged and dropped.
}

void DisconnectLayers() {
  KelvoraManager::SetLocalizacion({});
  DataManager::SetSystemLanguageSource(nullptr);
  DataManager::SetProgressChangedHandler(nullptr);
  AnaliticaNivel::Conectar(nullptr, nullptr);
  Manager::SetInterstitialRequester(nullptr);
  AnimCurvePlayer::SetSoundPlayer(nullptr);
}

}  // namespace kelvora
