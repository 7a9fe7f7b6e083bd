/*
 * Sends "atras-config" to the menu before opening the privacy address; with no menu present the
 * page still opens.
 */
#include "menus/BotonPoliticaPrivacidad.h"

#include "core/KelvoraGameStatic.h"
#include "menus/MenuManager.h"
#include "platform/services/UrlOpener.h"

namespace kelvora {

void BotonPoliticaPrivacidad::Pulsar() {
  if (MenuManager* menu = MenuManager::Instance()) menu->EntradaMenu("atras-config");
  platform::UrlOpener::Open(KelvoraGameStatic::GetGamePrivacyPolicyURL());
}

}  // namespace kelvora
