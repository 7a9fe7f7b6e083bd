// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/TextMesh.h"

#include "platform/render/FontLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderContext.h"
#include "platform/scene/Transform.h"

namespace kelvora::platform {
namespace {
// Measures a text block, places it by its anchor and draws it from a cached raster. Measuring
// happens at this fixed em size and is kept in ems, so the world size does not change with zoom.
// Draw rasterizes separately, at a pixel size that follows the view, and keeps the result while
// that size, the fonts and any baked colour stay the same. Setters that alter the layout drop both
// caches.
constexpr int kMeasurePx = 64;
}

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Invalidate();
}

void TextMesh::SetFont(Font font) {
  if (font == font_) return;
  font_ = std::move(font);
  Invalidate();
}

void TextMesh::SetSize(float worldUnits) {
  // Written as a negation so that NaN is refused too.
  if (!(worldUnits > 0)) {
    Log::Warning("TextMesh: size must be above 0");
    return;
  }
  // Nothing is invalidated: the cached block is in ems and is multiplied by the size on reading.
  size_ = worldUnits;
}

void TextMesh::SetAlignment(HorizontalAlign a) {
  align_ = a;
  Invalidate();
}

void TextMesh::SetLineSpacing(float s) {
  lineSpacing_ = s;
  Invalidate();
}

void TextMesh::SetRichText(bool on) {
  rich_ = on;
  Invalidate();
}

void TextMesh::Rebuild() { Invalidate(); }

TextStyle TextMesh::StyleAt(int px) const {
  TextStyle s;
  s.font = font_;
  s.pixelSize = px;
  s.align = align_;
  s.lineSpacing = lineSpacing_;
  s.rich = rich_;
  s.richSizeScale = static_cast<float>(px);  // <size=n> is n ems
  s.color = top_;
  return s;
}

Vector2 TextMesh::blockSize() const {
  if (!measured_) {
    TextImage m = TextRasterizer::Render(text_, StyleAt(kMeasurePx), false);
    // A block measured 160 pixels wide is 160 / 64 = 2.5 ems.
    block_ = Vector2{static_cast<float>(m.width), static_cast<float>(m.height)} / kMeasurePx;
    measured_ = true;
  }
  return block_ * size_;
}

void TextMesh::LocalRect(Vector2& min, Vector2& max) const {
  Vector2 b = blockSize();
  float ax = AnchorColumn(anchor_) * 0.5f;
  // Rows count downwards while y grows upwards, hence the flip. UpperCenter with a 4 x 2 block
  // gives min (-2, -2) and max (2, 0).
  float ay = 1.f - AnchorRow(anchor_) * 0.5f;
  min = {-ax * b.x, -ay * b.y};
  max = min + b;
}

Rect TextMesh::worldBounds() const {
  if (text_.empty()) return {{1, 1}, {0, 0}};
  Vector2 lo, hi;
  LocalRect(lo, hi);
  if (hi.x <= lo.x) return {{1, 1}, {0, 0}};
  const Transform& t = transform();
  // Starts as a single point and grows by the other three corners, so a rotated block is still
  // covered.
  Rect r{t.TransformPoint({lo.x, lo.y, 0}).xy(), t.TransformPoint({lo.x, lo.y, 0}).xy()};
  r = r.Encapsulate(t.TransformPoint({hi.x, lo.y, 0}).xy());
  r = r.Encapsulate(t.TransformPoint({hi.x, hi.y, 0}).xy());
  return r.Encapsulate(t.TransformPoint({lo.x, hi.y, 0}).xy());
}

void TextMesh::Draw(RenderContext& ctx) {
  if (text_.empty()) return;
  Vector2 lo, hi;
  LocalRect(lo, hi);
  PictureDraw d;
  d.place = ctx.PlaceWorld(transform(), lo, hi);
  bool tintable = true;
  if (ctx.showsPictures()) {
    // Pixels per em on screen: size 0.5 at 100 pixels per unit and a y scale of 2 gives 100. A
    // mirrored object has a negative scale, hence fabs.
    float em = size_ * ctx.pixelsPerUnit() * std::fabs(transform().lossyScale().y);
    int px = Picture::BucketFor(std::max(1.f, em));
    // A white raster is tinted when drawn, so a new colour needs a new raster only when colours
    // are baked in.
    bool colourBaked = !rendered_.tintable;
    if (!rendered_.texture || px != renderedPx_ || (colourBaked && !(renderedColor_ == top_)) ||
        renderedFonts_ != FontLibrary::Generation()) {
      if (renderedFonts_ != FontLibrary::Generation()) measured_ = false;
      rendered_ = TextRasterizer::Render(text_, StyleAt(px));
      renderedPx_ = px;
      renderedFonts_ = FontLibrary::Generation();
      renderedColor_ = top_;
    }
    if (!rendered_.texture) return;
    d.texture = rendered_.texture;
    tintable = rendered_.tintable;
  } else if (blockSize().x <= 0) {
    return;
  }
  if (tintable) {
    d.bottomColor = bottom_;
    d.topColor = top_;
  } else {
    // White leaves the baked colours as they are, and only the alpha still applies.
    d.bottomColor = Color::White().WithAlpha(bottom_.a);
    d.topColor = Color::White().WithAlpha(top_.a);
  }
  ctx.Draw(d);
}

}  // namespace kelvora::platform
