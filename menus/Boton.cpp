// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/Boton.h"

#include "menus/MenuEnlaces.h"
#include "menus/MenuManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Passes a touch to the menu manager as `Entrada` and, if that is accepted and Feedback is on,
// shrinks the button until a delayed call restores it.
Boton::Boton() { DefineOperation("_finMostrarPulsacion", [this] { _finMostrarPulsacion(); }); }

void Boton::Awake() {
  _menuManager = MenuManager::Instance();
  _sr = gameObject().GetComponent<platform::SpriteRenderer>();
  // Both sizes derive from this one value, so repeated presses cannot shrink the button further.
  _escalaInicial = transform().localScale();
}

void Boton::OnTouched() { Pulsar(); }

void Boton::Pulsar() {
  if (MenuEnlaces::EntradaBloqueada()) return;
  // Looked up again in case the manager did not exist yet during Awake.
  if (!_menuManager) _menuManager = MenuManager::Instance();
  if (!_menuManager) return;
  if (_menuManager->EntradaMenu(Entrada) && Feedback) {
    // A second press during the feedback keeps the size it had before the first.
    if (!IsInvoking("_finMostrarPulsacion")) transform().SetLocalScale(_escalaInicial * 0.7f);
    // Dropping the pending call restarts the delay from the latest press.
    CancelInvoke("_finMostrarPulsacion");
    Invoke("_finMostrarPulsacion", 0.15f);
  }
}

void Boton::_finMostrarPulsacion() { transform().SetLocalScale(_escalaInicial); }

}  // namespace kelvora
