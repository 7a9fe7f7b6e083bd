// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonEnlace.h"

#include "core/KelvoraGameStatic.h"
#include "core/EnlaceExterno.h"
#include "menus/MenuEnlaces.h"

namespace kelvora {

// Opens the page of other games on a touch unless menu input is blocked; calling
// EnlaceNuestrosJuegos directly skips that check.
void BotonEnlace::OnTouched() {
  if (MenuEnlaces::EntradaBloqueada()) return;
  EnlaceNuestrosJuegos();
}

void BotonEnlace::EnlaceNuestrosJuegos() {
  EnlaceExterno::Abrir(MotivoEnlace::MasJuegos, KelvoraGameStatic::GetAppMoreGamesPage());
}

}  // namespace kelvora
