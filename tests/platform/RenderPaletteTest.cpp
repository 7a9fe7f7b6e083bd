// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Palette.h"
#include "tests/support/ColorVision.h"

using namespace kelvora::platform;

namespace {

// Hue in degrees, with 0 for greys, which have none. Adding 360 before the last fmod lifts
// negative results: red with half blue gives -30, then 330.
float Hue(Color c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  if (d <= 0) return 0;
  float h = mx == c.r ? std::fmod((c.g - c.b) / d, 6.f) : mx == c.g ? (c.b - c.r) / d + 2 : (c.r - c.g) / d + 4;
  return std::fmod(h * 60.f + 360.f, 360.f);
}

// Relative luminance from 0 to 1: sRGB channels are made linear before they are weighted.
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
      // Hue is a circle: 350 and 10 differ by 340 one way but 20 the other.
      dh = std::min(dh, 360.f - dh);
      // The added 0.05 keeps the ratio finite for black; white against black gives 1.05 / 0.05 =
      // 21.
      float la = Luminance(a) + 0.05f, lb = Luminance(b) + 0.05f;
      float contrast = std::max(la, lb) / std::min(la, lb);
      EXPECT_TRUE(dh >= 20.f || contrast >= 1.5f)
          << Palette::GameColorNames[i] << " and " << Palette::GameColorNames[j] << ": hue " << dh
          << " degrees apart, contrast " << contrast;
    }
  EXPECT_EQ(Palette::Game(8), Palette::Outline) << "a bad index stays visible";
  EXPECT_EQ(Palette::Sky(0), Palette::Sky(1));
}

// The colour of a wanted piece is the only thing that sets it apart from a wrong one of the same
// shape, so the eight colours must stay apart for colour-blind children too: the smallest CIEDE2000
// difference between any two of them, as each kind of dichromat sees them.
TEST(RenderPaletteTest, GameColoursStayApartForColourBlindChildren) {
  using namespace kelvora::test;
  struct Floor {
    Vision vision;
    double least;
  };
  for (const Floor& f : {Floor{Vision::Normal, 20}, Floor{Vision::Deuteranopia, 10},
                         Floor{Vision::Protanopia, 10}, Floor{Vision::Tritanopia, 8}}) {
    for (int i = 0; i < 8; ++i)
      for (int j = i + 1; j < 8; ++j) {
        const double d = Difference(Palette::Game(i), Palette::Game(j), f.vision);
        EXPECT_GE(d, f.least) << VisionName(f.vision) << ": " << Palette::GameColorNames[i] << " and "
                              << Palette::GameColorNames[j];
      }
  }
}

// The colour difference against published reference pairs, and the simulation leaves greys alone.
TEST(RenderPaletteTest, ColourDifferenceMatchesReferencePairs) {
  using namespace kelvora::test;
  struct Pair {
    Lab p, q;
    double expected;
  };
  for (const Pair& c : {Pair{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                        Pair{{50, 0, 0}, {50, -1, 2}, 2.3669},
                        Pair{{50, 2.5, 0}, {73, 25, -18}, 27.1492}}) {
    EXPECT_NEAR(DeltaE2000(c.p, c.q), c.expected, 1e-4);
    EXPECT_NEAR(DeltaE2000(c.q, c.p), c.expected, 1e-4) << "the difference is symmetric";
  }
  for (Vision v : kVisions) {
    const Rgb grey = Simulate({0.5, 0.5, 0.5}, v);
    EXPECT_NEAR(grey.r, 0.5, 0.01) << VisionName(v);
    EXPECT_NEAR(grey.g, 0.5, 0.01) << VisionName(v);
    EXPECT_NEAR(grey.b, 0.5, 0.01) << VisionName(v);
  }
}

}  // namespace
