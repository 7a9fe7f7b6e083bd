// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Interface text inside its rectangle: UTF-8, a font, a size in canvas units, a colour and an
// alignment; wraps at the rectangle's width and may overflow it downwards, unless best fit
// shrinks it (down to a smallest size) until it fits the rectangle. Rich tags <b>,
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
  /// With best fit on, a text too large for its rectangle is drawn smaller (never below
  /// `minSize` canvas units) until it fits; fontSize() stays what was set.
  void SetBestFit(bool on, float minSize = 12.f) {
    bestFit_ = on;
    bestFitMin_ = minSize;
  }
  bool bestFit() const { return bestFit_; }
  /// The size the text was last drawn at, in canvas units (fontSize() until it is drawn).
  float drawnSize() const { return drawnSize_ > 0 ? drawnSize_ : fontSize_; }
  /// Width and height of the text block last laid out, in canvas units (zero until drawn).
  Vector2 drawnBlock() const { return drawnBlock_; }

  /// An unwrapped text wider than its rectangle (after best fit) shows its end, after "…": an
  /// input field's text as it grows past the box.
  void SetKeepEnd(bool on) { keepEnd_ = on; }
  bool keepEnd() const { return keepEnd_; }
  /// What was last drawn (the text, or its end with keepEnd).
  const std::string& shownText() const { return imageText_; }

  /// Shows a text caret after the last character (input fields).
  void SetCaret(bool visible, Color color = Color::Black()) { caret_ = visible; caretColor_ = color; }
  bool caretVisible() const { return caret_; }

protected:
  void Populate(UiDrawContext& context) override;

private:
  /// The largest pixel size, from the style's down, at which the text fits `room` (pixels).
  int FitPixels(const TextStyle& style, Vector2 room, float scale);

  std::string text_;
  Font font_;
  float fontSize_ = 36.f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool rich_ = true, wrap_ = true;
  float lineSpacing_ = 1.f;
  bool bestFit_ = false;
  float bestFitMin_ = 12.f;
  float drawnSize_ = 0;
  Vector2 drawnBlock_;
  // The last fit, kept while the text, its style and its room stay the same.
  std::string fitText_;
  TextStyle fitStyle_;
  int fitWidth_ = -1, fitHeight_ = -1, fitPixels_ = 0;
  bool caret_ = false;
  Color caretColor_ = Color::Black();
  bool keepEnd_ = false;
  // The end shown for keepEnd, kept while the text, its style and its width stay the same.
  std::string tailOf_, tail_;
  TextStyle tailStyle_;
  int tailWidth_ = -1;

  TextImage image_;
  std::string imageText_;
  TextStyle imageStyle_;
  bool haveImage_ = false;
  unsigned imageFonts_ = 0;  // FontLibrary::Generation() of image_
  bool imageDrawn_ = false;
};

}  // namespace kelvora::platform
