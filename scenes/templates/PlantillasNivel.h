// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Templates of the level scene besides the shape groups, the hazards (Peligros.h) and the end
// marker (FinNivel.h): the repeat marker and the effects of the pools.
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Template.h"
#include "scenes/templates/FinNivel.h"
#include "scenes/templates/Peligros.h"

namespace kelvora::plantillas {

platform::Template MarcadorRepetir();

/// A burst of `cantidad` particles of `picture` in `color`, `tamanno` world units, for a pool.
platform::Template Efecto(const std::string& nombre, const std::string& picture, platform::Color color,
                          int cantidad, float tamanno, float velocidad);

}  // namespace kelvora::plantillas
