// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string_view>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/render/FontLibrary.h"

namespace kelvora::platform {
namespace {

// Turns text into styled runs, the runs into words and spaces, and those into lines that are
// measured or drawn onto one surface. Parse strips the tags it knows; Render resolves one font
// face for the whole text, fills and wraps the lines, then works out the line tops. Measuring and
// drawing share that layout and part only afterwards, so their sizes agree. Colours are baked in
// when a run has its own; otherwise glyphs are white for the caller to tint.
bool ParseHexColor(std::string_view v, Color& out) {
  if (!v.empty() && v.front() == '#') v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8) return false;
  for (char c : v)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  // Reads two hex digits: "80" is 128, so about 0.502. Six digits leave alpha at 1.
  auto byte = [&](size_t i) { return static_cast<float>(std::strtoul(std::string(v.substr(i, 2)).c_str(), nullptr, 16)) / 255.f; };
  out = {byte(0), byte(2), byte(4), v.size() == 8 ? byte(6) : 1.f};
  return true;
}

// Chinese and Japanese write words without spaces between them: a line may break before any of
// their characters, except before the marks that close a phrase or the small kana and the long
// vowel mark that belong to the character before, and not after an opening bracket.
bool Ideographic(char32_t c) {
  // Hangul syllables lie outside these ranges, so Korean text wraps at its spaces.
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}
bool StaysWithThePrevious(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！）」』】〕〉》〙〗ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〻゛゜ヽヾゝゞ…‥）］｝";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool StaysWithTheNext(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〔〈《〘〖［｛";
  return kOpening.find(c) != std::u32string_view::npos;
}

// A word or a whole stretch of spaces, in one font and colour. The font is borrowed from
// FontLibrary and not closed here.
struct Segment {
  std::string text;
  TTF_Font* font;
  Color color;
  int width = 0;
  bool space = false;
};

// Sizes are in pixels. Height and ascent grow with the largest font on the line; an empty line
// gets them from finishLine.
struct Line {
  std::vector<Segment> segments;
  int width = 0;
  int ascent = 0, height = 0;
};

}  // namespace

std::vector<TextRun> TextRasterizer::Parse(std::string_view text, bool rich) {
  std::vector<TextRun> runs;
  if (!rich) {
    runs.push_back({std::string(text)});
    return runs;
  }
  // The first entry of each stack is the base style and is not popped, so back() stays valid and a
  // surplus closing tag changes nothing.
  std::vector<bool> bold{false};
  std::vector<std::pair<bool, Color>> colors{{false, Color::White()}};
  std::vector<float> sizes{0.f};
  TextRun cur;
  // Must run before restyle, because the collected text belongs to the style in force until now.
  auto flush = [&] {
    if (!cur.text.empty()) runs.push_back(cur);
    cur.text.clear();
  };
  auto restyle = [&] {
    cur.bold = bold.back();
    cur.hasColor = colors.back().first;
    cur.color = colors.back().second;
    cur.size = sizes.back();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b") { flush(); bold.push_back(true); }
        else if (tag == "/b") { flush(); if (bold.size() > 1) bold.pop_back(); }
        else if (tag.starts_with("color=")) {
          Color c;
          std::string_view v = tag.substr(6);
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          if (ParseHexColor(v, c)) { flush(); colors.push_back({true, c}); }
          else known = false;
        } else if (tag == "/color") { flush(); if (colors.size() > 1) colors.pop_back(); }
        else if (tag.starts_with("size=")) {
          float n = std::strtof(std::string(tag.substr(5)).c_str(), nullptr);
          if (n > 0) { flush(); sizes.push_back(n); }
          else known = false;
        } else if (tag == "/size") { flush(); if (sizes.size() > 1) sizes.pop_back(); }
        else known = false;
        // An unknown tag falls through: its '<' is kept as text and scanning resumes at the next
        // byte. In "<<b>" the first '<' is literal and the <b> after it still works.
        if (known) {
          restyle();
          i = close + 1;
          continue;
        }
      }
    }
    cur.text += text[i++];
  }
  flush();
  return runs;
}

// The index must lie inside the text. The length is at least 1, so a caller's loop moves on, and
// it is cut short when the text ends mid-character. Bytes E3 81 82 give 3, then 0xC1, then 0x3042.
char32_t TextRasterizer::CodePointAt(std::string_view t, size_t i, size_t* length) {
  const auto b = static_cast<unsigned char>(t[i]);
  const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  size_t k = 1;
  for (; k < n && i + k < t.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
  *length = k;
  return c;
}

// One ideographic side is enough, so a line may break between a Latin letter and a kanji, but not
// between a kanji and the full stop after it.
bool TextRasterizer::MayBreakBetween(char32_t before, char32_t after) {
  if (!Ideographic(before) && !Ideographic(after)) return false;
  return !StaysWithThePrevious(after) && !StaysWithTheNext(before);
}

TextImage TextRasterizer::Render(std::string_view text, const TextStyle& style, bool draw) {
  TextImage img;
  if (text.empty() || style.pixelSize <= 0) return img;
  std::vector<TextRun> runs = Parse(text, style.rich);
  bool baked = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.hasColor; });
  img.tintable = !baked;
  // The face is chosen from the text of all runs without their tags, so tag letters do not affect
  // the choice.
  std::string plain;
  for (auto& r : runs) plain += r.text;
  FontFace face = FontLibrary::Resolve(style.font, plain);
  if (!face.valid()) return img;

  // Break runs into words, spaces and line breaks, then fill lines.
  std::vector<Line> lines(1);
  // Gives empty lines their height, so a blank line between two line breaks still takes up room.
  auto base = FontLibrary::Open(face, style.pixelSize, false);
  if (!base) return img;
  auto finishLine = [&](Line& l) {
    if (l.segments.empty()) {
      l.ascent = TTF_FontAscent(base);
      l.height = TTF_FontLineSkip(base);
    }
  };
  for (const TextRun& r : runs) {
    // With a scale of 64, as when TextMesh draws at 64 pixels, <size=0.5> gives 32 pixels. Tiny
    // sizes are held at 1.
    int px = r.size > 0 ? std::max(1, static_cast<int>(std::lround(r.size * style.richSizeScale))) : style.pixelSize;
    TTF_Font* f = FontLibrary::Open(face, px, r.bold);
    if (!f) continue;
    Color c = baked ? (r.hasColor ? r.color : style.color) : Color::White();
    size_t i = 0;
    while (i < r.text.size()) {
      if (r.text[i] == '\n') {
        finishLine(lines.back());
        lines.emplace_back();
        ++i;
        continue;
      }
      bool space = r.text[i] == ' ';
      size_t j = i;
      if (space) {
        while (j < r.text.size() && r.text[j] == ' ') ++j;
      } else {
        // A word runs to the next space or line break, or to where an ideographic script lets
        // the line break.
        size_t n = 0;
        // The first character is taken before any break test, so each segment is at least one
        // character long and the loop advances.
        char32_t previous = TextRasterizer::CodePointAt(r.text, j, &n);
        j += n;
        while (j < r.text.size() && r.text[j] != '\n' && r.text[j] != ' ') {
          const char32_t next = TextRasterizer::CodePointAt(r.text, j, &n);
          if (style.wrapWidth > 0 && TextRasterizer::MayBreakBetween(previous, next)) break;
          previous = next;
          j += n;
        }
      }
      Segment s{r.text.substr(i, j - i), f, c, 0, space};
      int w = 0, h = 0;
      TTF_SizeUTF8(f, s.text.c_str(), &w, &h);
      s.width = w;
      Line* l = &lines.back();
      // A word wider than the limit stays on a line that is still empty, as moving it would not
      // help. With a limit of 100, a line of 70 that ends in a space of 5 and a word of 40, the
      // line shrinks to 65 and the word starts the next one.
      if (!space && style.wrapWidth > 0 && l->width + w > style.wrapWidth && l->width > 0) {
        // Spaces at the break are removed so they do not shift centred or right-aligned lines.
        while (!l->segments.empty() && l->segments.back().space) {
          l->width -= l->segments.back().width;
          l->segments.pop_back();
        }
        lines.emplace_back();
        l = &lines.back();
      }
      // When wrapping, spaces that would open a line after the first are dropped.
      if (!(space && style.wrapWidth > 0 && l->segments.empty() && lines.size() > 1)) {
        l->width += w;
        l->ascent = std::max(l->ascent, TTF_FontAscent(f));
        l->height = std::max(l->height, TTF_FontLineSkip(f));
        l->segments.push_back(std::move(s));
      }
      i = j;
    }
  }
  finishLine(lines.back());

  int width = 1, height = 0;
  std::vector<int> tops;
  for (size_t k = 0; k < lines.size(); ++k) {
    width = std::max(width, lines[k].width);
    tops.push_back(height);
    // Spacing stretches the step from one line to the next, while the last line keeps its plain
    // height: two lines of 40 at 1.5 have tops 0 and 60 and a total of 100.
    int step = static_cast<int>(std::lround(lines[k].height * style.lineSpacing));
    height += k + 1 < lines.size() ? std::max(1, step) : lines[k].height;
  }
  width = std::min(width, 8192);
  height = std::clamp(height, 1, 8192);
  if (!draw) {
    img.width = width;
    img.height = height;
    img.lineHeight = lines.front().height;
    const Line& last = lines.back();
    // The end of the last line once aligned: centred, a line of 100 in a block of 200 ends at 150.
    int x = style.align == HorizontalAlign::Left ? last.width
            : style.align == HorizontalAlign::Right ? width : (width + last.width) / 2;
    img.caret = {static_cast<float>(x), tops.back() + last.height * 0.5f};
    return img;
  }
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!target) return img;
  // Transparent pixels carry the text colour so filtering at glyph edges does not darken them.
  Color edge = baked ? style.color : Color::White();
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, Color::ToByte(edge.r),
                                            Color::ToByte(edge.g), Color::ToByte(edge.b), 0));
  bool any = false;
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    int x = style.align == HorizontalAlign::Left ? 0
            : style.align == HorizontalAlign::Right ? width - l.width
                                                    : (width - l.width) / 2;
    for (const Segment& s : l.segments) {
      if (!s.space) {
        SDL_Color sc{Color::ToByte(s.color.r), Color::ToByte(s.color.g), Color::ToByte(s.color.b), 255};
        if (SDL_Surface* g = TTF_RenderUTF8_Blended(s.font, s.text.c_str(), sc)) {
          // Copy, not blend: blending onto the transparent target would darken glyph edges.
          SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
          // Lines up the baselines of mixed sizes: in a line with ascent 48, a segment with ascent
          // 24 starts 24 pixels lower.
          SDL_Rect dst{x, tops[k] + l.ascent - TTF_FontAscent(s.font), g->w, g->h};
          SDL_BlitSurface(g, nullptr, target, &dst);
          SDL_FreeSurface(g);
          any = true;
        }
      }
      x += s.width;
    }
    if (k + 1 == lines.size())
      img.caret = {static_cast<float>(x), tops[k] + l.height * 0.5f};
  }
  img.lineHeight = lines.front().height;
  img.width = width;
  img.height = height;
  // Text made only of spaces or line breaks has a size and a caret but no texture.
  if (!any) {
    SDL_FreeSurface(target);
    return img;
  }
  // FromSurface takes over the surface, so it is not freed here.
  img.texture = Texture::FromSurface(target);
  return img;
}

}  // namespace kelvora::platform
