// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Palette.h"

using namespace kelvora::platform;

namespace {

float Hue(Color c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  if (d <= 0) return 0;
  float h = mx == c.r ? std::fmod((c.g - c.b) / d, 6.f) : mx == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  return std::fmod(h * 60.f + 360.f, 360.f);
}

float Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// Any two game colours differ clearly in hue or clearly in lightness.
TEST(RenderPaletteTest, GameColoursAreFarApart) {
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 8; ++j) {
      Color a = Palette::Game(i), b = Palette::Game(j);
      float dh = std::fabs(Hue(a) - Hue(b));
      dh = std::min(dh, 360.f - dh);
      float la = Luminance(a) + 0.05f, lb = Luminance(b) + 0.05f;
      float contrast = std::max(la, lb) / std::min(la, lb);
      EXPECT_TRUE(dh >= 20.f || contrast >= 1.5f)
          << Palette::GameColorNames[i] << " and " << Palette::GameColorNames[j] << ": hue " << dh
          << " degrees apart, contrast " << contrast;
    }
  EXPECT_EQ(Palette::Game(8), Palette::Outline) << "a bad index stays visible";
  EXPECT_EQ(Palette::Sky(0), Palette::Sky(1));
}

}  // namespace
