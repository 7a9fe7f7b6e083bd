// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone/EdicionDedo.h"

#include "platform/scene/Object.h"
#include "zone/EdicionManager.h"

namespace kelvora {

// Each frame, after the ordinary updates, moves the hand to the start point of the part in play,
// keeping the hand's own depth, and mirrors it towards the target; once the part is placed it is
// left alone.
void EdicionDedo::LateUpdate() {
  EdicionManager* em = EdicionManager::Instance();
  if (!em || em->colocado()) return;
  platform::Object* parte = em->contenedorParte();
  if (!parte) return;
  const platform::Vector3 desde = em->origenParte();
  transform().SetPosition({desde.x, desde.y, transform().position().z});
  platform::Vector3 escala = transform().localScale();
  // The sign gives the facing: a part at x 3 with its target at x -1 gives -1.
  escala.x = em->destinoFinalParte().x >= desde.x ? 1.f : -1.f;
  transform().SetLocalScale(escala);
}

}  // namespace kelvora
