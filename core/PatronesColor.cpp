// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PatronesColor.h"

#include <cmath>

#include "core/DataManager.h"
#include "platform/render/ColorPattern.h"
#include "platform/render/Palette.h"
#include "platform/render/SpriteRenderer.h"

namespace kelvora {

using platform::Color;
using platform::ColorPattern;

namespace {
// Picks the pattern and ink that a sprite gets for a game colour. Aplicar joins the steps, and
// AplicarSegunTinte first recovers the colour index from the sprite's tint. Activos reads the
// saved setting unless a UnaLectura is alive, when it answers from g_leido instead.
int g_leido = -1;  // the setting held by the innermost UnaLectura; -1: none
}  // namespace

bool PatronesColor::Activos() { return g_leido >= 0 ? g_leido == 1 : DataManager::GetPatronesColor(); }

// antes_ takes the outer value before the body overwrites g_leido, so nested scopes each restore
// what they found, provided they end in reverse order.
PatronesColor::UnaLectura::UnaLectura() : antes_(g_leido) { g_leido = DataManager::GetPatronesColor() ? 1 : 0; }

PatronesColor::UnaLectura::~UnaLectura() { g_leido = antes_; }

int PatronesColor::Patron(int color) {
  static constexpr int kPatrones[8] = {ColorPattern::HorizontalStripes, ColorPattern::Dots,
                                       ColorPattern::Checks,            ColorPattern::Waves,
                                       ColorPattern::DiagonalStripes,   ColorPattern::VerticalStripes,
                                       ColorPattern::Rings,             ColorPattern::Grid};
  return color >= 0 && color < 8 ? kPatrones[color] : -1;
}

Color PatronesColor::Tinta(int color) {
  // Yellow, green, orange and pink are light: the marks are the outline colour, half seen.
  const bool claro = color == 2 || color == 3 || color == 4 || color == 6;
  return claro ? platform::Palette::Outline.WithAlpha(0.45f) : Color::White().WithAlpha(0.6f);
}

void PatronesColor::Aplicar(platform::SpriteRenderer& sr, int color) {
  // SetPattern is called with -1 too, so a sprite dressed earlier loses its old pattern.
  const int patron = Activos() ? Patron(color) : -1;
  sr.SetPattern(patron, patron >= 0 ? Tinta(color) : Color::Clear());
}

void PatronesColor::AplicarSegunTinte(platform::SpriteRenderer& sr) { Aplicar(sr, IndiceDe(sr.color())); }

int PatronesColor::IndiceDe(Color c) {
  for (int i = 0; i < 8; ++i) {
    const Color g = platform::Palette::Game(i);
    // Alpha is not compared, so a faded sprite still matches. The tolerance is about half an 8-bit
    // colour step (1/255 is roughly 0.0039), enough to absorb rounding.
    if (std::fabs(g.r - c.r) < 0.002f && std::fabs(g.g - c.g) < 0.002f && std::fabs(g.b - c.b) < 0.002f) return i;
  }
  return -1;
}

}  // namespace kelvora
