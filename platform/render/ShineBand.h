// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shine band of a picture's material ("_ShowShine", "_ShinePercentage", "_ShineWidth",
// "_Slope", "_Rect"; see Material.h): a slanted stripe of warm light across the picture's own
// rectangle in its texture, brightest in its middle and fading to nothing at its edges, following
// the picture's shape and transparency.
//
// The band is baked into a copy of the picture's texture (with its tint), one copy per band
// position on a grid of Steps positions across the sweep, made once and kept while the picture
// lives. A shining picture is then one plain draw of another texture: it costs what a plain
// picture does, whatever the renderer.
#include <cstdint>

#include "platform/render/Material.h"
#include "platform/render/RenderContext.h"

namespace kelvora::platform {

class ShineBand {
public:
  /// Band positions from −0.5 to 1.5 are drawn on this many steps.
  static constexpr int Steps = 32;
  /// Light at the band's middle (the share of the way to the band's white).
  static constexpr float CoreLight = 0.7f;

  /// Whether the material shows a band.
  static bool Shown(const Material& material);
  /// Draws `d` with its band (the material's other properties already applied to `d`).
  static void Draw(RenderContext& context, const PictureDraw& d, const Material& material);
  /// The light at a distance from the band's centre line, in half band widths (0 middle, 1 edge).
  static float LightAt(float distance);
  /// Band copies alive (tests check that they are made once and let go).
  static int cachedCopies();
};

}  // namespace kelvora::platform
