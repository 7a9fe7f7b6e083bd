// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Manager.h"

#include "core/KelvoraManager.h"
#include "platform/base/Log.h"

namespace kelvora {
// Registers the two loaders under their names and leaves the scene through them. Both cancel
// pending invokes before loading, and both ask KelvoraManager, if there is one, whether the
// didactic zone is on to choose the destination.
Manager::Manager() {
  DefineOperation("_cargarMenu", [this] { _cargarMenu(); });
  DefineOperation("_cargarGameplay", [this] { _cargarGameplay(); });
}

platform::Hook<void(bool)> Manager::PedirIntersticial{"Manager::PedirIntersticial"};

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
  // A missing manager counts as being outside the zone, so gm is known to be non-null after this
  // return.
  if (!gm || !gm->GetZonaDidactica()) {
    LoadScene("Gameplay");
    return;
  }
  LoadScene("ZonaDidactica");
  if (gm->MostrarIntersticial()) {
    if (PedirIntersticial) {
      PedirIntersticial(true);
    } else {
      platform::Log::Info("Manager: no ad adapter connected, interstitial skipped");
    }
  }
}

}  // namespace kelvora
