// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Text.h"

#include "platform/render/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvora::platform {

// Turns text into an image and draws it, with an optional caret, inside the rectangle. Populate
// works in a fixed order: best fit chooses the pixel size, keep-end cuts the front at that size,
// then the result is rendered and placed by the alignment. Each stage keeps its result beside the
// inputs it came from, so unchanged text is not measured or rendered again. Work is done in
// pixels, canvas units times the context's scale, and the reported sizes are divided back.
int Text::FitPixels(const TextStyle& style, Vector2 room, float scale) {
  const int w = static_cast<int>(room.x), h = static_cast<int>(room.y);
  TextStyle key = style;
  // Colour is neutralised in the key so that a colour change alone keeps the cached fit.
  key.color = Color::White();
  if (text_ == fitText_ && key == fitStyle_ && w == fitWidth_ && h == fitHeight_) return fitPixels_;
  const int smallest = std::max(1, static_cast<int>(std::lround(bestFitMin_ * scale)));
  TextStyle s = key;
  while (true) {
    TextImage m = TextRasterizer::Render(text_, s, false);
    if ((m.width <= w && m.height <= h) || s.pixelSize <= smallest) break;
    // About a tenth smaller each step: a few measures even for a text far too long.
    s.pixelSize = std::max(smallest, std::min(s.pixelSize - 1, static_cast<int>(static_cast<float>(s.pixelSize) * 0.9f)));
  }
  fitText_ = text_;
  fitStyle_ = key;
  fitWidth_ = w;
  fitHeight_ = h;
  fitPixels_ = s.pixelSize;
  return fitPixels_;
}

void Text::Populate(UiDrawContext& ctx) {
  Color c = color();
  c.a *= ctx.alpha;
  if (c.a <= 0) return;
  float scale = ctx.scale > 0 ? ctx.scale : 1.f;
  TextStyle style;
  style.font = font_;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  style.align = AnchorColumn(alignment_) == 0   ? HorizontalAlign::Left
                : AnchorColumn(alignment_) == 1 ? HorizontalAlign::Center
                                                : HorizontalAlign::Right;
  style.lineSpacing = lineSpacing_;
  style.rich = rich_;
  style.richSizeScale = scale;
  style.wrapWidth = wrap_ ? std::max(0, static_cast<int>(ctx.rectSize.x * scale)) : 0;
  // Alpha stays out of the image and is applied at drawing, so a fade needs no new render.
  style.color = c.WithAlpha(1);
  if (bestFit_ && !text_.empty()) style.pixelSize = FitPixels(style, ctx.rectSize * scale, scale);
  drawnSize_ = static_cast<float>(style.pixelSize) / scale;
  const std::string* shown = &text_;
  if (keepEnd_ && !wrap_ && !text_.empty()) {
    const int room = static_cast<int>(ctx.rectSize.x * scale);
    TextStyle key = style;
    key.color = Color::White();
    if (text_ != tailOf_ || !(key == tailStyle_) || room != tailWidth_) {
      tail_ = text_;
      if (TextRasterizer::Render(text_, key, false).width > room) {
        // The fewest characters dropped from the front for the rest to fit behind the ellipsis.
        std::vector<std::size_t> starts;
        // Collects the byte offsets where a code point begins, so a cut never splits a character.
        // It starts at 1 because at least the first character must go.
        for (std::size_t i = 1; i < text_.size(); ++i)
          if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) starts.push_back(i);
        std::size_t lo = 0, hi = starts.size();  // hi: everything but the ellipsis dropped
        while (lo < hi) {
          // Relies on the text getting narrower as more is dropped. For "abcde" the offsets are 1
          // to 4, and the first mid, 2, tries "…de".
          const std::size_t mid = (lo + hi) / 2;
          if (TextRasterizer::Render("\u2026" + text_.substr(starts[mid]), key, false).width <= room)
            hi = mid;
          else
            lo = mid + 1;
        }
        tail_ = "\u2026" + (lo < starts.size() ? text_.substr(starts[lo]) : std::string());
      }
      tailOf_ = text_;
      tailStyle_ = key;
      tailWidth_ = room;
    }
    shown = &tail_;
  }
  bool draw = ctx.render.showsPictures();
  // A tintable image does not depend on the colour: only a change of anything else re-renders.
  TextStyle now = style, before = imageStyle_;
  if (image_.tintable) now.color = before.color = Color::White();
  if (!haveImage_ || *shown != imageText_ || draw != imageDrawn_ || !(now == before) ||
      imageFonts_ != FontLibrary::Generation()) {
    // Recorded before rendering, so a font change during the render still causes a fresh image
    // next time.
    imageFonts_ = FontLibrary::Generation();
    image_ = TextRasterizer::Render(*shown, style, draw);
    imageText_ = *shown;
    imageStyle_ = style;
    imageDrawn_ = draw;
    haveImage_ = true;
  }
  drawnBlock_ = {static_cast<float>(image_.width) / scale, static_cast<float>(image_.height) / scale};
  // An empty text still goes on when the caret is shown, as in a focused empty field.
  if (image_.width <= 0 && !caret_) return;

  // Place the text block inside the rectangle by the alignment (sizes in pixels).
  float rw = ctx.rect.axisS.Length(), rh = ctx.rect.axisT.Length();
  float bw = static_cast<float>(image_.width), bh = static_cast<float>(image_.height);
  // Shares out the spare width: a block 80 wide in a rectangle of 200 starts at 60 for column 1. A
  // wider block gives a negative start and spills over.
  float x0 = AnchorColumn(alignment_) * 0.5f * (rw - bw);
  float yTop = AnchorRow(alignment_) * 0.5f * (rh - bh);  // from the top edge down
  // A rectangle with no width or height has no direction to normalise; the fallback avoids
  // dividing by zero.
  Vector2 sDir = rw > 0 ? ctx.rect.axisS / rw : Vector2{1, 0};
  Vector2 tDir = rh > 0 ? ctx.rect.axisT / rh : Vector2{0, -1};
  Vector2 topLeft = ctx.rect.origin + ctx.rect.axisT;
  auto at = [&](float x, float yDown) { return topLeft + sDir * x - tDir * yDown; };

  if (image_.width > 0 && (image_.texture || !draw)) {
    PictureDraw d;
    d.texture = image_.texture;
    Vector2 bl = at(x0, yTop + bh);
    d.place = {bl, sDir * bw, tDir * bh};
    // An image that is not tintable carries its own colours, so it gets white and only the alpha.
    Color vc = image_.tintable ? c : Color::White().WithAlpha(c.a);
    d.bottomColor = d.topColor = vc;
    ctx.render.DrawWithMaterial(std::move(d), material().get());
  }
  if (caret_) {
    float lh = image_.lineHeight > 0 ? image_.lineHeight : fontSize_ * scale;
    // Without an image there is no caret position to read, so the caret sits where the alignment
    // would put an empty block.
    float cx = image_.width > 0 ? x0 + image_.caret.x : AnchorColumn(alignment_) * 0.5f * rw;
    float cy = image_.width > 0 ? yTop + image_.caret.y : AnchorRow(alignment_) * 0.5f * rh;
    float w = std::max(2.f, 0.06f * lh);
    PictureDraw d;
    // Centres the caret on cy at 0.8 of the line height: a line of 50 pixels gives one 40 tall and
    // 3 wide.
    d.place = {at(cx, cy + lh * 0.4f), sDir * w, tDir * (lh * 0.8f)};
    Color cc = caretColor_;
    cc.a *= ctx.alpha;
    d.bottomColor = d.topColor = cc;
    ctx.render.Draw(d);
  }
}

}  // namespace kelvora::platform
