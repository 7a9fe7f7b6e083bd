// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/ArrastreFormaDidactico3.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Object.h"
#include "zone/Didactico3Manager.h"

namespace kelvora {

// Gives the draggable piece a delayed return home. The constructor registers RecolocarTodo under
// the name that ProgramarRecolocacion later invokes, so the two strings must match.
ArrastreFormaDidactico3::ArrastreFormaDidactico3() {
  DefineOperation("RecolocarTodo", [this] { RecolocarTodo(); });
}

void ArrastreFormaDidactico3::Start() {
  if (platform::Object* o = platform::Object::Find("Didactico3Manager")) _dm = o->GetComponent<Didactico3Manager>();
}

void ArrastreFormaDidactico3::TraerAlFrente() {
  if (_dm) _dm->TraerAlFrente(gameObject());
}

void ArrastreFormaDidactico3::ProgramarRecolocacion() { Invoke("RecolocarTodo", kEsperaRecolocacion); }

void ArrastreFormaDidactico3::RecolocarTodo() {
  // The base Update checks celebrating and dragging before returning, so both flags are cleared or
  // they would hold up the flight.
  celebrando = false;
  volviendo = true;
  moviendo = false;
  // Only the renderer is switched off; the icon's object keeps its active state.
  if (platform::Object* icono = platform::Object::FindIncludingInactive("IconoError"))
    if (auto* sr = icono->GetComponent<platform::SpriteRenderer>()) sr->SetEnabled(false);
}

}  // namespace kelvora
