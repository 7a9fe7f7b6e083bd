// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Manager.h"

#include "core/KelvoraManager.h"
#include "platform/base/Log.h"

namespace kelvora {
namespace {

std::function<void(bool)>& Solicitante() {
  static std::function<void(bool)> requester;
  return requester;
}

}  // namespace

Manager::Manager() {
  DefineOperation("_cargarMenu", [this] { _cargarMenu(); });
  DefineOperation("_cargarGameplay", [this] { _cargarGameplay(); });
}

void Manager::SetInterstitialRequester(std::function<void(bool)> requester) {
  Solicitante() = std::move(requester);
}

void Manager::_cargarMenu() {
  KelvoraManager* gm = KelvoraManager::Instance();
  if (gm) {
    gm->GuardarPuntuacion(ResultadoEscena::Puntos(0));
    gm->GuardarEstrellas(0);
  }
  CancelInvoke();
  LoadScene(gm && gm->GetZonaDidactica() ? "ZonaDidactica" : "Menu");
}

void Manager::_cargarGameplay() {
  CancelInvoke();
  KelvoraManager* gm = KelvoraManager::Instance();
  if (!gm || !gm->GetZonaDidactica()) {
    LoadScene("Gameplay");
    return;
  }
  LoadScene("ZonaDidactica");
  if (gm->MostrarIntersticial()) {
    if (auto& request = Solicitante()) {
      request(true);
    } else {
      platform::Log::Info("Manager: no ad adapter connected, interstitial skipped");
    }
  }
}

}  // namespace kelvora
