// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records of witch building: a part to drag and where it goes on her, and the parts of one
// change of state of one witch, in the order they are placed.
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace kelvora {

struct ParteBruja {
  /// The draggable part.
  platform::Ref<platform::Object> Parte;
  /// Marks where the part goes on the witch.
  platform::Ref<platform::Object> Destino;
};

struct Transformacion {
  int NumeroBruja = 1;
  /// The state the witch is leaving.
  int EstadoBruja = 1;
  std::vector<ParteBruja> Partes;
};

}  // namespace kelvora
