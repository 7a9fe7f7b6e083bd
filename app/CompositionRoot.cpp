// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompositionRoot.h"

#include <map>
#include <string>
#include <utility>

#include "ads/AdManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/InHouseAdDisplayer.h"
#include "core/DataManager.h"
#include "core/EnlaceExterno.h"
#include "core/KelvoraManager.h"
#include "core/Manager.h"
#include "gameplay/AnaliticaNivel.h"
#include "language/Idiomas.h"
#include "language/LocalizationManager.h"
#include "language/MusicManager.h"
#include "menus/MenuEnlaces.h"
#include "menus/MenuManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserProgressManager.h"
#include "online/ParentalControlManager.h"
#include "platform/base/Log.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Device.h"
#include "uianim/AnimCurvePlayer.h"
#include "zone/BannerZona.h"
#include "zone/EdicionManager.h"

namespace kelvora {

void ConnectLayers(std::function<void()> salir) {
  // core -> language: the game manager loads the strings file and switches the interface
  // language, but the translation store sits in the language layer above it.
  KelvoraManager::CargarCadenas.Connect([](const std::string& path) { LocalizationManager::Load(path); });
  KelvoraManager::IdiomaLocalizacion.Connect([] { return LocalizationManager::Language(); });
  KelvoraManager::CambiarIdiomaLocalizacion.Connect(
      [](const std::string& codigo) { LocalizationManager::SetLanguage(codigo); });

  // core -> language: the saved language defaults to the device's; which game language a system
  // locale means is the language table's to say, one layer up.
  DataManager::IdiomaDelSistema.Connect([] {
    return std::string(Idiomas::DesdeSistema(platform::Device::SystemLanguage(), platform::Device::SystemRegion()));
  });

  // uianim -> language: a curve player's timed sound cues are effects of the music manager,
  // which sits in the language layer, a sibling the animation toolkit may not include.
  AnimCurvePlayer::PlayCueSound.Connect([](const std::string& efecto) {
    if (MusicManager* musica = MusicManager::Instance()) musica->DisparaSonido(efecto);
  });

  // core -> online: every saved change of progress is reported to progress sync, which talks
  // to the server from the online layer.
  DataManager::ProgresoCambiado.Connect([] { KVUserProgressManager::DataHasChange(); });
  // online -> menus: progress taken over from the server refreshes the forest's witches; the
  // forest menu is a sibling of the online layer.
  KVUserProgressManager::RefreshForest.Connect([] {
    if (MenuManager* menu = MenuManager::Instance()) menu->ActualizarVisualizacionEstado();
  });

  // gameplay -> ads: the level scene reports its results to the analytics manager, which sits in
  // a sibling layer that the level may not include.
  AnaliticaNivel::EnviarResultadoNivel.Connect(&AnalyticsManager::EnviarResultadoNivel);
  AnaliticaNivel::EnviarResultadoMinijuego.Connect(&AnalyticsManager::EnviarResultadoMinijuego);

  // menus -> ads: the forest shows and hides the ad banner by its states and reports the
  // rate-the-app answers; the ad manager and analytics live in the ads layer, a sibling.
  MenuEnlaces::MostrarBanner.Connect([] {
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner();
  });
  MenuEnlaces::OcultarBanner.Connect([] {
    if (AdManager* ads = AdManager::Instance()) ads->HideBanner();
  });
  MenuEnlaces::Evento.Connect([](const std::string& nombre, const std::map<std::string, std::string>& parametros) {
    platform::AnalyticsParams p;
    for (const auto& [k, v] : parametros) p.emplace_back(k, v);
    platform::AnalyticsSink::LogEvent(nombre, p);
  });

  // menus -> app: the back key on the title screen quits, which only the program's loop can do.
  MenuEnlaces::Salir.Connect(std::move(salir));

  // core -> ads: the zone's scene managers ask for an interstitial when the game manager's
  // counter says so; the ad manager is in the ads layer, above the core.
  Manager::PedirIntersticial.Connect([](bool showAdImmediately) {
    if (AdManager* ads = AdManager::Instance()) ads->RequestInterstitial(showAdImmediately);
  });

  // zone -> ads: the hub shows the banner and the exercises hide it; the ad manager is in the
  // ads layer, a sibling of the zone.
  BannerZona::MostrarBanner.Connect([](bool mostrar) {
    if (AdManager* ads = AdManager::Instance()) mostrar ? ads->ShowBanner() : ads->HideBanner();
  });

  // zone -> ads: the end of witch building shows an in-house ad when one is due, else asks the ad
  // network for an interstitial; both sit in the ads layer, a sibling of the zone.
  EdicionManager::AnuncioPropioPendiente.Connect([] { return InHouseAdDisplayer::ShouldDisplayAdNow(); });
  EdicionManager::MostrarAnuncioPropio.Connect(
      [](std::function<void()> alCerrar) { InHouseAdDisplayer::DisplayAd(std::move(alCerrar)); });
  EdicionManager::PedirIntersticial.Connect([](bool inmediato) {
    if (AdManager* ads = AdManager::Instance()) ads->RequestInterstitial(inmediato);
  });

  // menus -> online: the menu takes no touches while the parental gate or the sign-in screens
  // are up, and its user button opens the gate, past which the sign-in screens open; the gate
  // and the screens are in the online layer.
  // Still fading out, either one takes the touches: a tap on it then must not reach the menu.
  MenuEnlaces::ControlParentalVisible.Connect([] { return ParentalControlManager::OnScreen(); });
  MenuEnlaces::LoginVisible.Connect([] { return KVUserLoginUIController::OnScreen(); });
  MenuEnlaces::AbrirAcceso.Connect([] {
    ParentalControlManager* gate = ParentalControlManager::Instance();
    if (!gate) {
      platform::Log::Warning("BotonUsuario: there is no parental gate in this scene");
      return;
    }
    gate->ActivateParentalControl(ParentalControlObjective::LOGIN, [] { KVUserLoginManager::OpenLoginUI(); }, nullptr);
  });
  // core -> online: every link that leaves the game waits for a grown-up at the same gate.
  EnlaceExterno::ControlParental.Connect([](MotivoEnlace motivo, std::function<void()> alPasar) {
    ParentalControlManager* gate = ParentalControlManager::Instance();
    if (!gate) return false;
    static constexpr ParentalControlObjective kObjetivos[] = {
        ParentalControlObjective::REVIEW, ParentalControlObjective::MOREGAMES, ParentalControlObjective::PRIVACY,
        ParentalControlObjective::MOREGAMES};  // an ad shows another of our games
    gate->ActivateParentalControl(kObjetivos[static_cast<int>(motivo)], std::move(alPasar), nullptr);
    return true;
  });
}

void DisconnectLayers() {
  platform::HookBase::DisconnectAll();
  KVUserLoginUIController::ResetVisible();
}

}  // namespace kelvora
