#include "app/CompositionRoot.h"

#include <cstdint>
#include <string>
#include <utility>

#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "core/Manager.h"
#include "gameplay/AnaliticaNivel.h"
#include "language/Idiomas.h"
#include "language/LocalizationManager.h"
#include "language/MusicManager.h"
#include "menus/MenuEnlaces.h"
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

void ConnectLayers(std::function<void()> salir) {
  // core -> language: the game manager loads the strings file and switches the interface
  // language, but the translation store sits in the language layer above it.
  KelvoraManager::SetLocalizacion(LocalizationManager::Enlace());

  // core -> language: the saved language defaults to the device's; which game language a system
  // locale means is the language table's to say, one layer up.
  DataManager::SetSystemLanguageSource([] {
    return std::string(Idiomas::DesdeSistema(platform::Device::SystemLanguage(), platform::Device::SystemRegion()));
  });

  // uianim -> language: a curve player's timed sound cues are effects of the music manager,
  // which sits in the language layer, a sibling the animation toolkit may not include.
  AnimCurvePlayer::SetSoundPlayer([](const std::string& efecto) {
    if (MusicManager* musica = MusicManager::Instance()) musica->DisparaSonido(efecto);
  });

  // core -> online: every saved change of progress is reported to progress sync, which talks
  // to the server from the online layer.
  DataManager::SetProgressChangedHandler([] { KVUserProgressManager::DataHasChange(); });

  // gameplay -> ads: the level scene reports its results; analytics is a sibling layer that the
  // level may not include. Until the analytics manager exists, events go straight to the sink.
  AnaliticaNivel::Conectar(&EnviarNivel, &EnviarMinijuego);

  // menus -> app: the back key on the title screen quits, which only the program's loop can do.
  MenuEnlaces::Salir = std::move(salir);

  // menus -> ads: the menu's analytics events. Until the analytics manager exists, they go
  // straight to the sink (MenuEnlaces::Evento left empty does that).

  // Not connected yet, because the layer that answers them is still empty:
  // - core -> ads: the zone's scene managers ask for an interstitial when they leave
  //   (Manager::SetInterstitialRequester); a request is logged and dropped.
  // - menus -> ads: the menu shows and hides the ad banner (MenuEnlaces::MostrarBanner,
  //   OcultarBanner); nothing shows.
  // - menus -> online: the menu takes no touches while the sign-in screens or the parental gate
  //   are up (MenuEnlaces::LoginVisible, ControlParentalVisible), and its user button opens the
  //   gate (MenuEnlaces::AbrirAcceso); until those screens exist both count as hidden.
}

void DisconnectLayers() {
  KelvoraManager::SetLocalizacion({});
  DataManager::SetSystemLanguageSource(nullptr);
  DataManager::SetProgressChangedHandler(nullptr);
  AnaliticaNivel::Conectar(nullptr, nullptr);
  AnimCurvePlayer::SetSoundPlayer(nullptr);
  Manager::SetInterstitialRequester(nullptr);
  MenuEnlaces::Reset();
}

}  // namespace kelvora
