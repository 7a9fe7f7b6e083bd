// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Simple patterns (stripes, dots, checks, waves, ...) laid over the light fill of a picture, so a
// piece can be told by its pattern as well as by its colour. A patterned picture holds only the
// pattern's marks, cut to the places where the base picture is light (its tintable fill, never
// its outline); a sprite draws it over its own picture in an ink colour (SpriteRenderer::SetPattern).
#include <cstdint>
#include <string_view>

struct SDL_Surface;

namespace kelvora::platform {

class ColorPattern {
public:
  static constexpr int Count = 8;
  /// Part of the name of every patterned raster kept on disk: raise it whenever the marks change.
  static constexpr int Version = 2;
  enum Kind : int {
    HorizontalStripes = 0,
    Dots,
    Checks,
    Waves,
    DiagonalStripes,
    VerticalStripes,
    Rings,
    Grid,
  };
  static std::string_view Name(int kind);

  /// Coverage (0 to 1) of pattern `kind` at pixel (x, y) of a raster `height` pixels tall: the
  /// marks scale with the picture, so they look alike at every size.
  static float Coverage(int kind, float x, float y, int width, int height);

  /// Turns an RGBA32 raster of a picture into the pattern's marks: white where the pattern falls
  /// on the picture's light fill (with the fill's own alpha), clear everywhere else.
  static void CutToFill(SDL_Surface* rgba32, int kind);
};

}  // namespace kelvora::platform
