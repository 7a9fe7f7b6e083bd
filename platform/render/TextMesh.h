// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in the world (scores, counters, titles): UTF-8 text in a font, `size` world units per em,
// a colour (or a top and a bottom colour), placed by its anchor around the object's position.
// The font is chosen per text through FontLibrary, so any script finds a face that covers it.
#include <string>

#include "platform/render/Colored.h"
#include "platform/render/Drawable.h"
#include "platform/render/Font.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextRasterizer.h"

namespace kelvora::platform {

class TextMesh : public Drawable, public Colored {
public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const Font& font() const { return font_; }
  void SetFont(Font font);
  /// World units per em (default 1).
  float size() const { return size_; }
  void SetSize(float worldUnits);

  /// The top colour (both colours are set by SetColor).
  Color color() const override { return top_; }
  void SetColor(Color c) override { top_ = bottom_ = c; }
  Color topColor() const { return top_; }
  void SetTopColor(Color c) { top_ = c; }
  Color bottomColor() const { return bottom_; }
  void SetBottomColor(Color c) { bottom_ = c; }

  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor a) { anchor_ = a; }
  HorizontalAlign alignment() const { return align_; }
  void SetAlignment(HorizontalAlign a);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool richText() const { return rich_; }
  void SetRichText(bool on);

  /// Lays the text out again now (after changing text or font by hand; changes through the
  /// setters are picked up by themselves).
  void Rebuild();
  /// Size of the text block in world units, before the object's scale.
  Vector2 blockSize() const;
  Rect worldBounds() const override;

protected:
  void Draw(RenderContext& context) override;

private:
  void Invalidate() { measured_ = false; rendered_ = {}; }
  TextStyle StyleAt(int pixelSize) const;
  void LocalRect(Vector2& min, Vector2& max) const;

  std::string text_;
  Font font_;
  float size_ = 1.f;
  Color top_ = Color::White(), bottom_ = Color::White();
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  HorizontalAlign align_ = HorizontalAlign::Center;
  float lineSpacing_ = 1.f;
  bool rich_ = false;

  mutable bool measured_ = false;
  mutable Vector2 block_;
  TextImage rendered_;
  int renderedPx_ = 0;
  unsigned renderedFonts_ = 0;  // FontLibrary::Generation() of rendered_
  Color renderedColor_;
};

}  // namespace kelvora::platform
