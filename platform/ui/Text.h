#pragma once
// Interface text inside its rectangle: UTF-8, a font, a size in canvas units, a colour and an
// alignment; wraps at the rectangle's width and may overflow it downwards. Rich tags <b>,
// <color=#hex> and <size=n> (n in canvas units) apply unless richText is off.
#include <string>

#include "platform/render/Font.h"
#include "platform/render/TextAnchor.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/Graphic.h"

namespace kelvora::platform {

class Text : public Graphic {
public:
  const std::string& text() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  const Font& font() const { return font_; }
  void SetFont(Font f) { font_ = std::move(f); }
  /// Canvas units per em (default 36).
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : fontSize_; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool richText() const { return rich_; }
  void SetRichText(bool on) { rich_ = on; }
  bool wrap() const { return wrap_; }
  void SetWrap(bool on) { wrap_ = on; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  /// Best fit: a text taller (or, unwrapped, wider) than its rectangle is drawn smaller, down to
  /// `minSize` canvas units; 0 (the default) lets it overflow.
  float bestFitMinSize() const { return bestFitMin_; }
  void SetBestFit(float minSize) { bestFitMin_ = minSize > 0 ? minSize : 0; }
  /// The size the text was last drawn at (after best fit), in canvas units.
  float drawnFontSize() const { return drawnSize_; }

  /// Shows a text caret after the last character (input fields).
  void SetCaret(bool visible, Color color = Color::Black()) { caret_ = visible; caretColor_ = color; }
  bool caretVisible() const { return caret_; }

protected:
  void Populate(UiDrawContext& context) override;

private:
  std::string text_;
  Font font_;
  float fontSize_ = 36.f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool rich_ = true, wrap_ = true;
  float lineSpacing_ = 1.f;
  float bestFitMin_ = 0;
  float drawnSize_ = 0;
  bool caret_ = false;
  Color caretColor_ = Color::Black();

  TextImage image_;
  std::string imageText_;
  TextStyle imageStyle_;
  bool haveImage_ = false;
  bool imageDrawn_ = false;
  // Best fit is measured again only when the text, its style or its rectangle change.
  std::string fitText_;
  TextStyle fitStyle_;
  Vector2 fitRect_;
  int fitPixels_ = 0;
};

}  // namespace kelvora::platform
