// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/BundledFonts.h"

namespace kelvora::platform {
namespace {

// The browser has no fontconfig: its fonts are the ones shipped in a folder (UseFontFolder).
#ifdef __EMSCRIPTEN__
using FcConfig = void;
#endif

// Picks a font face for a family, language and text, and opens faces at pixel sizes, keeping both
// results in one shared state. Resolve takes a font file if it can be read and otherwise goes
// through FindFor, which samples the text's characters and asks Match; Match uses fontconfig, or
// the bundled fonts in the browser. Choices are dropped when a bundled font arrives, the default
// family changes or Clear runs, while opened fonts last until Clear. Failures are remembered too,
// so problems are not logged on every draw.
struct FontState {
  FcConfig* config = nullptr;  // nullptr: the system's
  BundledFonts bundled;        // the browser's fonts
  bool initialized = false;
  std::string defaultFamily = "Comfortaa";
  std::map<std::string, FontFace> choices;
  std::map<std::string, TTF_Font*> open;
  std::set<std::string> reported;
  bool reportedNone = false;
  unsigned generation = 0;  // BundledFonts::Generation() the choices were made with
};

FontState& S() {
  static FontState s;
  return s;
}

// Runs before each match or open. Fontconfig is started once, while SDL_ttf is checked on each
// call and started again if it is not running. False means no text can be drawn; the reason is
// logged only the first time.
bool EnsureInit() {
  FontState& s = S();
#ifndef __EMSCRIPTEN__
  if (!s.initialized) {
    if (!FcInit()) {
      if (!s.reportedNone) Log::Error("FontLibrary: fontconfig cannot start; text is not drawn");
      s.reportedNone = true;
      return false;
    }
    s.initialized = true;
    // Fontconfig keeps its configuration until FcFini; hand everything back at exit.
    std::atexit([] {
      // Clear has to come first, as it destroys a folder's configuration, which needs fontconfig
      // still running. The state was constructed before this handler was registered, so it is
      // still alive here.
      FontLibrary::Clear();
      FcFini();
    });
  }
#endif
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (!s.reportedNone) Log::Error(std::string("FontLibrary: SDL_ttf cannot start: ") + TTF_GetError());
    s.reportedNone = true;
    return false;
  }
  return true;
}

std::string Lower(std::string_view v) {
  std::string out(v);
  // The cast matters: std::tolower is undefined for negative values, which bytes of UTF-8 text can
  // be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Distinct visible code points of the text, at most 64, in order of appearance.
std::vector<char32_t> Sample(std::string_view text) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0 && out.size() < 64) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {
      // A malformed byte is stepped over alone, so the valid text after it still counts.
      ++p;
      --left;
      continue;
    }
    p += n;
    left -= n;
    // Spaces and control characters are left out, so they neither rule out a font nor split the
    // cached choices.
    if (cp <= 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    auto c = static_cast<char32_t>(cp);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

FontFace Match(std::string_view family, std::string_view lang, const std::vector<char32_t>& chars) {
  FontFace face;
  if (!EnsureInit()) return face;
#ifdef __EMSCRIPTEN__
  return S().bundled.Match(family, lang, chars);
#else
  FcPattern* pat = FcPatternCreate();
  if (!family.empty())
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
  if (!lang.empty())
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(std::string(lang).c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  if (!chars.empty()) {
    FcCharSet* cs = FcCharSetCreate();
    for (FcChar32 c : chars) FcCharSetAddChar(cs, c);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    // The pattern holds its own reference to the set, so ours is released here.
    FcCharSetDestroy(cs);
  }
  // Fontconfig expects both substitutions before a match: the first applies the configured rules,
  // the second fills in what the pattern still leaves open.
  FcConfigSubstitute(S().config, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  // This gives the nearest font even when the family is not installed, which is why FindFamily
  // compares the name it gets back.
  FcPattern* m = FcFontMatch(S().config, pat, &result);
  FcPatternDestroy(pat);
  if (!m) return face;
  FcChar8* file = nullptr;
  FcChar8* fam = nullptr;
  int index = 0;
  if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
    face.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
      face.family = reinterpret_cast<const char*>(fam);
  }
  // The file and family strings belong to the matched pattern, so they had to be copied into the
  // face before this.
  FcPatternDestroy(m);
  return face;
#endif
}

// Choices made before a font arrived are made again.
void Refresh() {
  FontState& s = S();
  if (s.generation == BundledFonts::Generation()) return;
  s.generation = BundledFonts::Generation();
  // Opened fonts can stay: they are keyed by path, index, size and style, not by the request that
  // chose them.
  s.choices.clear();
}

void ReportNone() {
  if (S().reportedNone) return;
  S().reportedNone = true;
  Log::Error("FontLibrary: no font is available; text is not drawn");
}

}  // namespace

unsigned FontLibrary::Generation() { return BundledFonts::Generation(); }

FontFace FontLibrary::FindFamily(std::string_view family) {
  Refresh();
  std::string want = family.empty() ? S().defaultFamily : std::string(family);
  std::string key = "family|" + want;
  if (auto it = S().choices.find(key); it != S().choices.end()) return it->second;
  FontFace face = Match(want, {}, {});
  if (!face.valid()) {
    ReportNone();
  } else if (Lower(face.family) != Lower(want) && S().reported.insert(Lower(want)).second) {
    Log::Warning("FontLibrary: no font family \"" + want + "\", using \"" + face.family + "\"");
  }
  // An invalid face is stored as well, so a failed search is not repeated until the choices are
  // cleared.
  S().choices[key] = face;
  return face;
}

FontFace FontLibrary::FindFor(std::string_view text, std::string_view preferredFamily,
                              std::string_view language) {
  Refresh();
  std::string family = preferredFamily.empty() ? S().defaultFamily : std::string(preferredFamily);
  std::vector<char32_t> chars = Sample(text);
  std::string key = "for|" + family + "|" + std::string(language) + "|";
  // Sorting lets texts with the same characters share a choice: "ab" and "ba" in the family
  // Comfortaa, with no language, both give "for|Comfortaa||97,98,".
  std::vector<char32_t> sorted = chars;
  std::sort(sorted.begin(), sorted.end());
  for (char32_t c : sorted) key += std::to_string(c) + ",";
  if (auto it = S().choices.find(key); it != S().choices.end()) return it->second;
  FindFamily(family);  // reports a missing family once
  FontFace face = Match(family, std::string(language), chars);
  if (!face.valid()) ReportNone();
  S().choices[key] = face;
  return face;
}

FontFace FontLibrary::Resolve(const Font& font, std::string_view text) {
  Refresh();
  if (!font.file.empty()) {
    std::string key = "file|" + font.file;
    if (auto it = S().choices.find(key); it != S().choices.end()) return it->second;
    FontFace face;
    // Opened only to see that the file can be read; the font itself is loaded later by Open. The
    // path also stands in as the family name.
    if (SDL_RWops* rw = SDL_RWFromFile(font.file.c_str(), "rb")) {
      SDL_RWclose(rw);
      face.path = font.file;
      face.family = font.file;
    } else {
      Log::Warning("FontLibrary: cannot read font file " + font.file + ", using another font");
      face = FindFor(text, font.family, font.language);
    }
    S().choices[key] = face;
    return face;
  }
  return FindFor(text, font.family, font.language);
}

// The returned font stays owned by the cache: callers must not close it, nor use it after Clear,
// UseFontFolder or UseSystemFonts. Null means an invalid face, a size of zero or below, or a
// failed start or open.
TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize, bool bold) {
  if (!face.valid() || pixelSize <= 0 || !EnsureInit()) return nullptr;
  // Capped before the key is built, so sizes 1500 and 1024 share one entry.
  pixelSize = std::min(pixelSize, 1024);
  std::string key = face.path + "|" + std::to_string(face.index) + "|" + std::to_string(pixelSize) +
                    (bold ? "|b" : "|r");
  if (auto it = S().open.find(key); it != S().open.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
  if (!f) {
    if (S().reported.insert("open|" + face.path).second)
      Log::Error("FontLibrary: cannot open " + face.path + ": " + TTF_GetError());
  } else if (bold) {
    // Match asks for regular weight, so bold is a style SDL_ttf applies to the same face. It stays
    // set on the font, hence the separate key for bold.
    TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  }
  // A null is stored after a failure, so the file is not tried again until Clear.
  S().open[key] = f;
  return f;
}

void FontLibrary::SetDefaultFamily(std::string family) {
  S().defaultFamily = std::move(family);
  S().choices.clear();
}

const std::string& FontLibrary::DefaultFamily() { return S().defaultFamily; }

bool FontLibrary::UseFontFolder(const std::string& folder) {
  if (!EnsureInit()) return false;
#ifdef __EMSCRIPTEN__
  Clear();
  return S().bundled.Load(folder);
#else
  // The new configuration is built completely before the current one is touched, so a folder that
  // cannot be read leaves the fonts in use as they were.
  FcConfig* c = FcConfigCreate();
  if (!c || !FcConfigAppFontAddDir(c, reinterpret_cast<const FcChar8*>(folder.c_str()))) {
    if (c) FcConfigDestroy(c);
    Log::Error("FontLibrary: cannot read the font folder " + folder);
    return false;
  }
  FcConfigBuildFonts(c);
  // Must come before the assignment: Clear destroys whatever configuration the state holds and
  // would take the new one with it.
  Clear();
  S().config = c;
  return true;
#endif
}

// Clear leaves the configuration null, which fontconfig takes as the system's own.
void FontLibrary::UseSystemFonts() { Clear(); }

// Closes the opened fonts and forgets choices and past reports, so a problem that persists is
// logged again. The default family and the bundled faces are kept.
void FontLibrary::Clear() {
  FontState& s = S();
  for (auto& [k, f] : s.open)
    if (f) TTF_CloseFont(f);
  s.open.clear();
  s.choices.clear();
  s.reported.clear();
  s.reportedNone = false;
#ifndef __EMSCRIPTEN__
  if (s.config) FcConfigDestroy(s.config);
#endif
  s.config = nullptr;
}

}  // namespace kelvora::platform
