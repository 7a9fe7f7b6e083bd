// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/BotonZonaDidactica.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "zone/ZonaDidacticaManager.h"

namespace kelvora {

// A touch sends Entrada to the hub manager, and an accepted entry, with Feedback on, shrinks the
// button until a timed call restores it. The constructor registers that call under the name Invoke
// uses, Awake keeps the resting scale, and Start finds the hub, without which touches do nothing.
BotonZonaDidactica::BotonZonaDidactica() {
  DefineOperation("_finMostrarPulsacion", [this] { _finMostrarPulsacion(); });
}

void BotonZonaDidactica::Awake() {
  _sr = gameObject().GetComponentInChildren<platform::SpriteRenderer>(true);
  _escalaInicial = transform().localScale();
}

void BotonZonaDidactica::Start() {
  if (platform::Object* o = platform::Object::Find("ZonaDidacticaManager"))
    _zonaDidacticaManager = o->GetComponent<ZonaDidacticaManager>();
}

void BotonZonaDidactica::OnTouched() {
  if (!_zonaDidacticaManager) return;
  const bool aceptada = _zonaDidacticaManager->EntradaMenu(Entrada);
  if (Feedback && aceptada) {
    // Scaled from the stored resting size, not the current one, so quick repeated touches do not
    // shrink it further.
    transform().SetLocalScale(_escalaInicial * kEscalaPulsado);
    Invoke("_finMostrarPulsacion", kDuracionPulsado);
  }
}

void BotonZonaDidactica::_finMostrarPulsacion() { transform().SetLocalScale(_escalaInicial); }

}  // namespace kelvora
