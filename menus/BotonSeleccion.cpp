// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonSeleccion.h"

#include "menus/MenuManager.h"

namespace kelvora {

// Routes a press to one of three menu entries according to two flags; BotonReinicio wins when both
// are set.
void BotonSeleccion::Pulsar() {
  MenuManager* menu = MenuManager::Instance();
  if (!menu) return;
  if (BotonReinicio)
    menu->EntradaReinicio(NumeroBruja);
  else if (BotonMinijuego)
    menu->EntradaMinijuego(NumeroBruja);
  else
    menu->EntradaSeleccion(NumeroBruja);
}

}  // namespace kelvora
