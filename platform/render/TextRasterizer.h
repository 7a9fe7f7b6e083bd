// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays text out in lines and renders it to a texture with SDL_ttf. Shared by the world text
// mesh and the interface text. Rich text understands <b>, <color=#RRGGBB[AA]> and <size=n>
// (each closed by </b>, </color>, </size>); anything else stays as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

namespace kelvora::platform {

enum class HorizontalAlign { Left, Center, Right };

struct TextStyle {
  Font font;
  int pixelSize = 32;
  HorizontalAlign align = HorizontalAlign::Left;
  float lineSpacing = 1.f;
  bool rich = false;
  float richSizeScale = 1.f;  // pixels per unit of <size=n>
  int wrapWidth = 0;          // pixels; 0: no wrapping
  Color color = Color::White();  // used only when rich colour tags bake colours in
  bool operator==(const TextStyle&) const = default;
};

struct TextImage {
  TexturePtr texture;  // nullptr: nothing to draw (empty text or no font)
  int width = 0, height = 0;
  /// True when the pixels are white and the caller tints them; false when rich colours are
  /// baked in (the caller then only applies alpha).
  bool tintable = true;
  /// End of the last line, in pixels from the top-left, at the middle of the line.
  Vector2 caret;
  int lineHeight = 0;
};

struct TextRun {
  std::string text;
  bool bold = false;
  bool hasColor = false;
  Color color;
  float size = 0;  // 0: the base size
};

class TextRasterizer {
public:
  /// Lays out and renders; with `draw` false only measures (no texture is made).
  static TextImage Render(std::string_view text, const TextStyle& style, bool draw = true);
  /// The runs of a rich text (tags removed); a plain text is one run.
  static std::vector<TextRun> Parse(std::string_view text, bool rich);
  /// Whether a wrapped line may break between two characters that are not spaces: between those of
  /// Chinese and Japanese, which put no spaces between words, except before a closing mark, small
  /// kana or the long vowel mark, and after an opening bracket.
  static bool MayBreakBetween(char32_t before, char32_t after);
  /// The code point that starts at byte `at` of UTF-8 `text`; its length in bytes in `length`.
  static char32_t CodePointAt(std::string_view text, size_t at, size_t* length);
};

}  // namespace kelvora::platform
