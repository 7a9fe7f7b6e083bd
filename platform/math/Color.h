// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
#include <algorithm>
#include <cstdint>

namespace kelvora::platform {

// Holds a colour as four floats and does the arithmetic on them channel by channel. Values are
// stored as given, so products and inputs may leave 0 to 1; only Lerp's t and ToByte's input are
// clamped.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  /// From 0xRRGGBB and an alpha of 0 to 1.
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
    // Bits above the low 24 are masked away: 0xFF8000 gives r 1, g 128/255 (about 0.502) and b 0.
    return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;

  static constexpr Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr std::uint8_t ToByte(float v) {
    // Adding 0.5 rounds to nearest, since the cast truncates: 0.5 becomes 127.5, then 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
  }
};

}  // namespace kelvora::platform
