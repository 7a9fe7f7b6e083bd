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
#include "language/LocalizationManager.h"
#include "platform/services/Resources.h"

namespace kelvora {
namespace {

struct FontFile {
  std::string path;
  int index = 0;
  std::string family;
};

// The face fontconfig gives for a pattern, as the game's font lookup resolves it.
std::optional<FontFile> Resolve(const std::string& pattern) {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (wanted == nullptr) return std::nullopt;
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  if (match == nullptr) return std::nullopt;
  FontFile font;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) font.path = reinterpret_cast<char*>(file);
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) font.family = reinterpret_cast<char*>(family);
  FcPatternGetInteger(match, FC_INDEX, 0, &font.index);
  FcPatternDestroy(match);
  if (font.path.empty()) return std::nullopt;
  return font;
}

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
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    platform::Resources::UseSourceTree(KELVORA_SOURCE_DIR);
    LocalizationManager::Reset();
    LocalizationManager::Load("XML/cadenas");
  }
  static void TearDownTestSuite() {
    LocalizationManager::Reset();
    TTF_Quit();
    FcFini();
  }
};

TEST_F(FontCoverage, EveryLanguageHasAFontThatDrawsAllItsTexts) {
  std::map<std::string, std::string> patterns;
  for (const FuenteIdioma& f : DefinicionesJuego::Fuentes()) patterns.emplace(f.Idioma, f.Fuente);
  std::vector<std::string> codes = {LocalizationManager::KeyLanguage};
  for (const auto& code : LocalizationManager::AvailableLanguages()) codes.push_back(code);
  const auto& entries = *LocalizationManager::Strings();
  ASSERT_FALSE(entries.empty());

  for (const std::string& code : codes) {
    SCOPED_TRACE("language " + code);
    auto pattern = patterns.find(code);
    ASSERT_NE(pattern, patterns.end()) << "no font chosen";
    auto file = Resolve(pattern->second);
    ASSERT_TRUE(file.has_value()) << pattern->second;
    TTF_Font* font = TTF_OpenFontIndex(file->path.c_str(), 48, file->index);
    ASSERT_NE(font, nullptr) << file->path << ": " << TTF_GetError();

    std::set<char32_t> missing;
    const std::string* longest = nullptr;
    for (const LocalizationString& entry : entries) {
      const std::string* text = entry.Find(code);
      if (text == nullptr) continue;
      for (char32_t cp : Codepoints(*text)) {
        if (cp == U'\n') continue;
        if (cp > 0xFFFF || TTF_GlyphIsProvided(font, static_cast<Uint16>(cp)) == 0) missing.insert(cp);
      }
      if (longest == nullptr || text->size() > longest->size()) longest = text;
    }
    std::string list;
    for (char32_t cp : missing) list += " " + Utf8(cp);
    EXPECT_TRUE(missing.empty()) << file->family << " (" << file->path << ") lacks:" << list;

    // Drawn for real: the longest text of the language, wrapped as a label would be.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, longest->c_str(), white, 800);
    ASSERT_NE(drawn, nullptr) << TTF_GetError();
    EXPECT_GT(drawn->w, 0);
    EXPECT_GT(drawn->h, 48);  // wrapped onto more than one line
    SDL_FreeSurface(drawn);
    TTF_CloseFont(font);
  }
}

TEST_F(FontCoverage, LatinLanguagesGetTheRoundedFaceWhereItIsInstalled) {
  auto rounded = Resolve("Comfortaa");
  if (!rounded || rounded->family != "Comfortaa") GTEST_SKIP() << "Comfortaa is not installed";
  for (const FuenteIdioma& f : DefinicionesJuego::Fuentes()) {
    if (f.Idioma == "cs" || f.Idioma == "ct" || f.Idioma == "ko" || f.Idioma == "jp") continue;
    auto file = Resolve(f.Fuente);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->family, "Comfortaa") << f.Idioma;
  }
}

}  // namespace
}  // namespace kelvora
