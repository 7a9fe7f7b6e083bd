#pragma once
// The shine band of a picture's material ("_ShowShine", "_ShinePercentage", "_ShineWidth",
// "_Slope", "_Rect"; see Material.h): a slanted bright stripe across the picture's own rectangle
// in its texture, soft at its edges, following the picture's shape and transparency.
//
// The picture is drawn in slices along the band: outside it with its own texture and tint, inside
// it with lightened copies of that texture (made once per texture) and a lightened tint. Every pixel is filled once, as in a
// plain draw, so a shining picture costs about what a plain one does.
#include "platform/render/Material.h"
#include "platform/render/RenderContext.h"

namespace kelvora::platform {

class ShineBand {
public:
  /// Whether the material shows a band.
  static bool Shown(const Material& material);
  /// Draws `d` with its band (the material's other properties already applied to `d`).
  static void Draw(RenderContext& context, const PictureDraw& d, const Material& material);
  /// A copy of `texture` moved towards white, by EdgeLight (level 1) or CoreLight (level 2),
  /// alpha kept; cached per texture and level.
  static TexturePtr Lightened(const TexturePtr& texture, int level);

  /// Light added at the band's soft edges and at its core.
  static constexpr float EdgeLight = 0.3f;
  static constexpr float CoreLight = 0.6f;
};

}  // namespace kelvora::platform
