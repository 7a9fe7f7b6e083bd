// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shape, number or animal picture with its display name and spoken name per voice language.
#include <array>
#include <string>

#include "core/IdiomasVoz.h"

namespace kelvora {

struct ShapeDefinition {
  /// Picture resource name (pictures/<name>.svg), drawn white so that a tint gives its colour.
  std::string _sprite;
  /// String key of the display name (the Spanish text).
  std::string _name;
  /// Clip resource names (sounds/<name>) of the spoken name, by voice language; "" when none.
  std::array<std::string, kIdiomasVoz> _clips;
  /// The noun is feminine in that voice language, so its colour is spoken in the feminine form.
  std::array<bool, kIdiomasVoz> _female{};
};

}  // namespace kelvora
