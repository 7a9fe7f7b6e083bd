#pragma once
// Templates of the level scene besides the shape groups: the hazards (ground animal, bird, flying
// witch), the end and repeat markers, and the effects of the pools.
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Template.h"

namespace kelvora::plantillas {

platform::Template Gato();
platform::Template Pajaro();
platform::Template BrujaVoladora();
platform::Template MarcadorFin();
platform::Template MarcadorRepetir();

/// A burst of `cantidad` particles of `picture` in `color`, `tamanno` world units, for a pool.
platform::Template Efecto(const std::string& nombre, const std::string& picture, platform::Color color,
                          int cantidad, float tamanno, float velocidad);

}  // namespace kelvora::plantillas
