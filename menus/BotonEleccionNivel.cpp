// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus/BotonEleccionNivel.h"

#include "menus/ReceptorEntradas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Passes the button's input to a component of the manager object that is a ReceptorEntradas, and
// shrinks the button for a moment when EntradaMenu returns true. The return to full size is a
// named timed call, so it can be queried and cancelled.
BotonEleccionNivel::BotonEleccionNivel() {
  DefineOperation("_finMostrarPulsacion", [this] { transform().SetLocalScale(_escalaInicial); });
}

void BotonEleccionNivel::Awake() {
  _sr = gameObject().GetComponent<platform::SpriteRenderer>();
  _escalaInicial = transform().localScale();
}

ReceptorEntradas* BotonEleccionNivel::Receptor() const {
  if (auto* c = _eleccionNivelManager.Get()) return dynamic_cast<ReceptorEntradas*>(c);
  return nullptr;
}

void BotonEleccionNivel::Pulsar() {
  if (!Receptor()) {
    // Looked up at the touch: the manager may wake after the buttons.
    if (platform::Object* o = platform::Object::Find("EleccionNivelManager"))
      for (const auto& c : o->components())
        if (dynamic_cast<ReceptorEntradas*>(c.get())) _eleccionNivelManager = c.get();
  }
  ReceptorEntradas* r = Receptor();
  if (!r) return;
  if (r->EntradaMenu(Entrada) && Feedback) {
    // A second press within 0.3 s finds the call still pending: the button stays small and only
    // the wait starts over.
    if (!IsInvoking("_finMostrarPulsacion")) transform().SetLocalScale(_escalaInicial * 0.7f);
    CancelInvoke("_finMostrarPulsacion");
    Invoke("_finMostrarPulsacion", 0.3f);
  }
}

}  // namespace kelvora
