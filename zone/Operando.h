// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An operand (or a shown term of a series) of the sums scene: its object and its number label.
#include "platform/scene/EngineClasses.h"

namespace kelvora {

struct Operando {
  platform::Object* Elemento = nullptr;
  platform::TextMesh* Cantidad = nullptr;
};

}  // namespace kelvora
