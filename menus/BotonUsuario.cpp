// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonUsuario.h"

#include "menus/MenuEnlaces.h"
#include "menus/MenuManager.h"
#include "platform/base/Log.h"

namespace kelvora {

// Sends "atras-config" to the menu if there is one, then calls the AbrirAcceso hook, or just logs
// when none is set.
void BotonUsuario::Pulsar() {
  if (MenuManager* menu = MenuManager::Instance()) menu->EntradaMenu("atras-config");
  if (MenuEnlaces::AbrirAcceso)
    MenuEnlaces::AbrirAcceso();
  else
    platform::Log::Info("BotonUsuario: the parental gate is not available in this build");
}

}  // namespace kelvora
