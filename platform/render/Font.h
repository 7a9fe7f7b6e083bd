// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A font as the game names it: a family, optionally a language that steers the choice (CJK,
// Cyrillic), or a file. Fonts come from the system through fontconfig (see FontLibrary).
#include <string>

namespace kelvora::platform {

struct Font {
  std::string family;    // "Comfortaa"; empty: FontLibrary's default family
  std::string language;  // a fontconfig language tag ("ja", "zh-cn", "zh-tw", "ko", "ru" ...), optional
  std::string file;      // a font file, used first when set

  static Font Family(std::string f) { return {std::move(f), {}, {}}; }
  static Font ForLanguage(std::string code) { return {{}, std::move(code), {}}; }
  static Font File(std::string path) { return {{}, {}, std::move(path)}; }
  bool operator==(const Font&) const = default;
};

/// One face in one file, as fontconfig found it.
struct FontFace {
  std::string path;
  int index = 0;
  std::string family;
  bool valid() const { return !path.empty(); }
  bool operator==(const FontFace&) const = default;
};

}  // namespace kelvora::platform
