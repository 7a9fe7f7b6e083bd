// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one palette of the game (docs/art.md shows it with names and uses). Pictures, the colour
// table and interface code take their colours from here, so the look stays one.
#include <array>

#include "platform/math/Color.h"

namespace kelvora::platform::Palette {

/// The eight game colours by index, far apart in hue and in lightness.
inline constexpr std::array<Color, 8> GameColors = {
    Color::Hex(0xE63946),  // 0 red
    Color::Hex(0x1258F7),  // 1 blue
    Color::Hex(0xFFD60A),  // 2 yellow
    Color::Hex(0x52C86E),  // 3 green
    Color::Hex(0xFF8A1A),  // 4 orange
    Color::Hex(0x781EA6),  // 5 purple
    Color::Hex(0xFF7ACB),  // 6 pink
    Color::Hex(0x6E4019),  // 7 brown
};
inline constexpr std::array<const char*, 8> GameColorNames = {
    "red", "blue", "yellow", "green", "orange", "purple", "pink", "brown"};

/// Game colour by index; out-of-range indexes give the outline colour so a bad index stays visible.
constexpr Color Game(int index) {
  return index >= 0 && index < 8 ? GameColors[static_cast<std::size_t>(index)]
                                 : Color::Hex(0x2B2D42);
}

// Interface colours.
inline constexpr Color Outline = Color::Hex(0x2B2D42);      // the one outline, every picture
inline constexpr Color Shadow = Color::Hex(0x2B2D42, 0.25f);  // soft drop shadows
inline constexpr Color Panel = Color::Hex(0xFFF8E7);        // panels and pop-ups
inline constexpr Color PanelEdge = Color::Hex(0xE9D8B4);
inline constexpr Color TextDark = Color::Hex(0x2B2D42);
inline constexpr Color TextLight = Color::Hex(0xFFFFFF);
inline constexpr Color ButtonFace = Color::Hex(0x06D6A0);   // main (go) buttons
inline constexpr Color ButtonPressed = Color::Hex(0x04A77D);
inline constexpr Color ButtonDisabled = Color::Hex(0xB8B8C2);
inline constexpr Color Accent = Color::Hex(0xFFB703);       // stars, highlights, shines
inline constexpr Color Good = Color::Hex(0x52C86E);         // life bar full, correct
inline constexpr Color Warning = Color::Hex(0xFF8A1A);      // life bar half
inline constexpr Color Danger = Color::Hex(0xE63946);       // life bar low, wrong
inline constexpr Color FadeBlack = Color::Hex(0x000000);

/// One calm sky per witch, 1 to 6.
inline constexpr std::array<Color, 6> Skies = {
    Color::Hex(0xBDE6FF),  // 1 morning blue
    Color::Hex(0xCDEFD4),  // 2 mint
    Color::Hex(0xFFE3C2),  // 3 peach
    Color::Hex(0xE3D7FF),  // 4 lavender
    Color::Hex(0xFFF3B0),  // 5 lemon
    Color::Hex(0xFFD6E5),  // 6 rose
};

/// Sky of witch 1..6; other numbers give the first sky.
constexpr Color Sky(int witch) {
  return witch >= 1 && witch <= 6 ? Skies[static_cast<std::size_t>(witch - 1)] : Skies[0];
}

}  // namespace kelvora::platform::Palette
