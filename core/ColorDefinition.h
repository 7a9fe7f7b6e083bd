// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game colour with its spoken name per voice language.
#include <array>
#include <string>

#include "core/ShapeDefinition.h"
#include "platform/math/Color.h"

namespace kelvora {

struct ColorDefinition {
  /// The asset's own name: the colour's display key (the Spanish text).
  std::string nombre;
  platform::Color _color;
  std::string _name;
  /// Clip resource names of the spoken colour, by voice language.
  std::array<std::string, kIdiomasVoz> _clips;
  /// The feminine form by voice language; "" means the plain clip is used.
  std::array<std::string, kIdiomasVoz> _femaleClips;
};

}  // namespace kelvora
