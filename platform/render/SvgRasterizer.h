// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns SVG text into pixels, with librsvg. Thread-safe: each call parses its own copy. librsvg
// and cairo are loaded by the first call, on whichever thread makes it; when they cannot be
// loaded (logged once) every call fails with the reason.
#include <string>
#include <string_view>

struct SDL_Surface;

namespace kelvora::platform {

class SvgRasterizer {
public:
  /// A new RGBA32 surface (straight alpha) of exactly `width` x `height` with the picture
  /// fitted into it; nullptr with the reason in `error` when the text is not a picture.
  static SDL_Surface* Rasterize(std::string_view svg, int width, int height, std::string* error = nullptr);
  /// The picture's own size in pixels (its width and height, or its view box); false when the
  /// text is not a picture or gives no size.
  static bool IntrinsicSize(std::string_view svg, double& width, double& height);
};

}  // namespace kelvora::platform
