// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the strings file, in every language, drawn with the font the game picks for that
// language: no character may fall outside the font, or the child sees empty boxes.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <utf8proc.h>

#include "core/DefinicionesJuego.h"
#include "language/FuenteDesdePatron.h"
#include "language/Idiomas.h"
#include "language/LocalizationManager.h"
#include "platform/render/FontLibrary.h"
#include "platform/services/Resources.h"

namespace kelvora {
namespace {

std::vector<char32_t> Codepoints(const std::string& text) {
  std::vector<char32_t> out;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t at = 0;
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  while (at < size) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &cp);
    if (n <= 0) break;
    out.push_back(static_cast<char32_t>(cp));
    at += n;
  }
  return out;
}

std::string Utf8(char32_t cp) {
  utf8proc_uint8_t buf[4];
  auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
  return std::string(reinterpret_cast<char*>(buf), static_cast<std::size_t>(n));
}

class FontCoverage : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
    LocalizationManager::Reset();
    LocalizationManager::Load("XML/cadenas");
  }
  static void TearDownTestSuite() {
    LocalizationManager::Reset();
    platform::FontLibrary::Clear();
    FcFini();  // fontconfig's own configuration, which the leak checker would report otherwise
  }
};

TEST_F(FontCoverage, EveryLanguageHasAFontThatDrawsAllItsTexts) {
  std::map<std::string, std::string> patterns;
  for (const FuenteIdioma& f : Idiomas::Fuentes()) patterns.emplace(f.Idioma, f.Fuente);
  std::vector<std::string> codes = {LocalizationManager::KeyLanguage};
  for (const auto& code : LocalizationManager::AvailableLanguages()) codes.push_back(code);
  const auto& entries = *LocalizationManager::Strings();
  ASSERT_FALSE(entries.empty());

  for (const std::string& code : codes) {
    SCOPED_TRACE("language " + code);
    auto pattern = patterns.find(code);
    ASSERT_NE(pattern, patterns.end()) << "no font chosen";
    // The way a text mesh draws: the language's font, resolved for each text.
    const platform::Font font = FuenteDesdePatron(pattern->second);
    std::set<std::string> missing;
    const std::string* longest = nullptr;
    for (const LocalizationString& entry : entries) {
      const std::string* text = entry.Find(code);
      if (text == nullptr) continue;
      platform::FontFace face = platform::FontLibrary::Resolve(font, *text);
      TTF_Font* opened = platform::FontLibrary::Open(face, 48, false);
      ASSERT_NE(opened, nullptr) << face.path;
      for (char32_t cp : Codepoints(*text)) {
        if (cp == U'\n') continue;
        if (cp > 0xFFFF || TTF_GlyphIsProvided(opened, static_cast<Uint16>(cp)) == 0)
          missing.insert(Utf8(cp) + " (" + face.family + ")");
      }
      if (longest == nullptr || text->size() > longest->size()) longest = text;
    }
    std::string list;
    for (const std::string& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << "missing glyphs:" << list;

    // Drawn for real: the longest text of the language, wrapped as a label would be.
    TTF_Font* opened = platform::FontLibrary::Open(platform::FontLibrary::Resolve(font, *longest), 48, false);
    ASSERT_NE(opened, nullptr);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(opened, longest->c_str(), white, 800);
    ASSERT_NE(drawn, nullptr) << TTF_GetError();
    EXPECT_GT(drawn->w, 0);
    EXPECT_GT(drawn->h, 48);  // wrapped onto more than one line
    SDL_FreeSurface(drawn);
  }
}

TEST_F(FontCoverage, EachScriptGetsItsOwnFaceAndLatinTheRoundedOne) {
  if (platform::FontLibrary::FindFamily("Comfortaa").family != "Comfortaa")
    GTEST_SKIP() << "Comfortaa is not installed";
  // Han characters are drawn differently in each region; the language picks the right face.
  const std::map<std::string, std::string> cjk = {
      {"cs", "Noto Sans CJK SC"}, {"ct", "Noto Sans CJK TC"}, {"jp", "Noto Sans CJK JP"}, {"ko", "Noto Sans CJK KR"}};
  for (const FuenteIdioma& f : Idiomas::Fuentes()) {
    SCOPED_TRACE(f.Idioma);
    std::string sample = LocalizationManager::Localize("¡Gracias por jugar!", f.Idioma);
    platform::FontFace face = platform::FontLibrary::Resolve(FuenteDesdePatron(f.Fuente), sample);
    auto expected = cjk.find(f.Idioma);
    EXPECT_EQ(face.family, expected == cjk.end() ? "Comfortaa" : expected->second);
  }
}

}  // namespace
}  // namespace kelvora
