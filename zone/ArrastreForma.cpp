// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/ArrastreForma.h"

#include "platform/scene/Object.h"
#include "zone/PuzzleManager.h"

namespace kelvora {

// Finds the PuzzleManager by object name and passes it the request to bring this piece forward;
// when none is found, the request does nothing.
void ArrastreForma::Start() {
  if (platform::Object* o = platform::Object::Find("PuzzleManager")) _pm = o->GetComponent<PuzzleManager>();
}

void ArrastreForma::TraerAlFrente() {
  if (_pm) _pm->TraerAlFrente(gameObject());
}

}  // namespace kelvora
