/*
 * Opens the address KelvoraGameStatic gives for more games; the block check sits in OnTouched, so
 * a direct call of EnlaceNuestrosJuegos skips it.
 */
#include "menus/BotonEnlace.h"

#include "core/KelvoraGameStatic.h"
#include "menus/MenuEnlaces.h"
#include "platform/services/UrlOpener.h"

namespace kelvora {

void BotonEnlace::OnTouched() {
  if (MenuEnlaces::EntradaBloqueada()) return;
  EnlaceNuestrosJuegos();
}

void BotonEnlace::EnlaceNuestrosJuegos() { platform::UrlOpener::Open(KelvoraGameStatic::GetAppMoreGamesPage()); }

}  // namespace kelvora
