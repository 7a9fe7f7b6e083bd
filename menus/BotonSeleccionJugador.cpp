// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonSeleccionJugador.h"

#include "menus/MenuEnlaces.h"
#include "menus/SeleccionjugadorManager.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Hands the button's Seleccion number to the character manager unless input is blocked. The
// manager is looked up on waking and again at the touch if missing; without one the touch does
// nothing.
void BotonSeleccionJugador::Awake() {
  if (platform::Object* o = platform::Object::Find("SeleccionJugador")) _seleccionjugadorManager = o->GetComponent<SeleccionjugadorManager>();
}

void BotonSeleccionJugador::Pulsar() {
  if (MenuEnlaces::EntradaBloqueada()) return;
  if (!_seleccionjugadorManager) Awake();
  if (_seleccionjugadorManager) _seleccionjugadorManager->Seleccion(Seleccion);
}

}  // namespace kelvora
