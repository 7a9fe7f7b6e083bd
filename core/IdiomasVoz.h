// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The voice languages, in the order of every per-language clip array of the definition tables
// (ShapeDefinition, ColorDefinition): "en" 0, "es" 1, "ca" 2.
#include <array>
#include <string_view>

namespace kelvora {

inline constexpr int kIdiomasVoz = 3;
inline constexpr std::array<std::string_view, kIdiomasVoz> kCodigosVoz = {"en", "es", "ca"};

/// The clip-array index of a voice language, -1 for a language the game does not speak.
constexpr int IndiceVoz(std::string_view codigo) {
  for (int i = 0; i < kIdiomasVoz; ++i)
    if (kCodigosVoz[static_cast<std::size_t>(i)] == codigo) return i;
  return -1;
}

}  // namespace kelvora
