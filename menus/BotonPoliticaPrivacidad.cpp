// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonPoliticaPrivacidad.h"

#include "core/KelvoraGameStatic.h"
#include "core/EnlaceExterno.h"
#include "menus/MenuManager.h"

namespace kelvora {

// Sends "atras-config" to the menu first, then opens the privacy page; without a menu the page is
// opened all the same.
void BotonPoliticaPrivacidad::Pulsar() {
  if (MenuManager* menu = MenuManager::Instance()) menu->EntradaMenu("atras-config");
  EnlaceExterno::Abrir(MotivoEnlace::Privacidad, KelvoraGameStatic::GetGamePrivacyPolicyURL());
}

}  // namespace kelvora
