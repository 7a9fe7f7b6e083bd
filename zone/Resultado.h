// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An answer piece of the sums scene: the draggable piece, its number label (a child of the
// piece) and the answer box it must reach.
#include "platform/scene/EngineClasses.h"

namespace kelvora {

struct Resultado {
  platform::Object* Elemento = nullptr;
  platform::TextMesh* Cantidad = nullptr;
  platform::Object* Puzzle = nullptr;
};

}  // namespace kelvora
