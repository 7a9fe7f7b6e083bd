// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shape-group templates: formations of 1, 3, 5, 10 and 20 pieces (line, arc, wave, diamond,
// block), each with its margins and its pieces' motion settings. Positions are in the group's own
// units; the level lays groups out at half scale.
#include <vector>

#include "platform/scene/Template.h"

namespace kelvora::plantillas {

/// The variants for groups of `piezas` pieces (1, 3, 5, 10 or 20).
std::vector<platform::Template> GruposFormas(int piezas);

}  // namespace kelvora::plantillas
