// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/BundledFonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>
#endif

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Picks a font face for a family name, a language and a set of characters. Load reads the folder's
// font files and the list of on-demand fonts; Match requests listed fonts for the text's language
// and meanwhile answers from the faces already present. In the browser build a finished fetch ends
// in Arrived, which stores the file and adds its faces through AddFile. Opened probe fonts and
// this counter are shared by all instances; AddFile raises the counter, so a changed Generation()
// tells callers that faces were added.
unsigned g_generation = 0;

std::string Lower(std::string_view v) {
  std::string out(v);
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The family suffix Noto's CJK faces carry for a language tag.
std::string_view RegionalSuffix(std::string_view lang) {
  const std::string l = Lower(lang);
  // rfind at position 0 is a starts-with test: "ja-jp" matches, "jav" does not.
  if (l == "ja" || l.rfind("ja-", 0) == 0) return " jp";
  if (l == "ko" || l.rfind("ko-", 0) == 0) return " kr";
  // Tested before the "zh-" prefix below, which would otherwise take these tags too.
  if (l == "zh-tw" || l == "zh-hk" || l == "zh-hant") return " tc";
  if (l == "zh" || l.rfind("zh-", 0) == 0) return " sc";
  return {};
}

struct ProbeCloser {
  void operator()(TTF_Font* f) const {
    if (f) TTF_CloseFont(f);
  }
};

// Small faces opened once per file and index to ask which characters they have.
std::map<std::string, std::unique_ptr<TTF_Font, ProbeCloser>>& Probes() {
  static std::map<std::string, std::unique_ptr<TTF_Font, ProbeCloser>> probes;
  return probes;
}

// A face that fails to open is cached as null, so each path and index is tried only once.
TTF_Font* Probe(const FontFace& face) {
  const std::string key = face.path + "|" + std::to_string(face.index);
  auto& probes = Probes();
  auto it = probes.find(key);
  if (it == probes.end())
    it = probes.emplace(key, std::unique_ptr<TTF_Font, ProbeCloser>(TTF_OpenFontIndex(face.path.c_str(), 12, face.index)))
             .first;
  return it->second.get();
}

}  // namespace

unsigned BundledFonts::Generation() { return g_generation; }

bool BundledFonts::Load(const std::filesystem::path& folder) {
  folder_ = folder;
  faces_.clear();
  onDemand_.clear();
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("FontLibrary: SDL_ttf cannot start: ") + TTF_GetError());
    return false;
  }
  // With ec, a missing folder gives an empty loop instead of an exception and ends in the error
  // below.
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string ext = Lower(entry.path().extension().string());
    if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // the same choice on every run
  for (const auto& f : files) AddFile(f);

  std::ifstream list(folder / "on-demand.txt");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream words(line);
    OnDemand font;
    // A line is a file name followed by language tags; blank lines and lines starting with # are
    // skipped.
    if (!(words >> font.file) || font.file[0] == '#') continue;
    for (std::string lang; words >> lang;) font.languages.push_back(Lower(lang));
    if (std::filesystem::exists(folder / font.file, ec)) continue;  // already here (stored before)
    onDemand_.push_back(std::move(font));
  }
  // On-demand entries alone are enough to succeed, since their faces may still arrive.
  if (faces_.empty() && onDemand_.empty()) {
    Log::Error("FontLibrary: no font in " + folder.string() + "; text is not drawn");
    return false;
  }
  return true;
}

void BundledFonts::AddFile(const std::filesystem::path& path) {
  FontFace first{path.string(), 0, {}};
  TTF_Font* probe = Probe(first);
  if (!probe) {
    Log::Warning("FontLibrary: cannot read the font " + path.string() + ": " + TTF_GetError());
    return;
  }
  // A collection file holds several faces; the lower bound of 1 keeps the face just opened even if
  // the count comes back as 0.
  const long count = std::max(1L, TTF_FontFaces(probe));
  for (long i = 0; i < count; ++i) {
    FontFace face{path.string(), static_cast<int>(i), {}};
    TTF_Font* f = Probe(face);
    if (!f) continue;
    const char* family = TTF_FontFaceFamilyName(f);
    face.family = family ? family : path.stem().string();
    faces_.push_back({face, Lower(face.family)});
  }
  // Raised once per readable file, not once per face.
  ++g_generation;
}

// With no characters given, every face that opens counts as covering.
bool BundledFonts::Covers(const Face& f, std::span<const char32_t> chars) {
  TTF_Font* probe = Probe(f.face);
  if (!probe) return false;
  return std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return TTF_GlyphIsProvided32(probe, c) != 0; });
}

// Coverage outranks the name. The order is: the named family if it has all the characters, a face
// with the language's regional suffix, any covering face, the named family despite gaps, the first
// loaded face, and an empty FontFace when none is loaded.
FontFace BundledFonts::Match(std::string_view family, std::string_view lang, std::span<const char32_t> chars) {
  if (!lang.empty()) {
    const std::string l = Lower(lang);
    // A listed "zh" serves the text language "zh-hk", but a listed "zh-hk" does not serve "zh".
    // The request goes out even if a present face has the characters, and the requested flag
    // prevents a second one.
    for (OnDemand& font : onDemand_)
      if (!font.requested && std::find_if(font.languages.begin(), font.languages.end(), [&](const std::string& x) {
                               return x == l || (l.rfind(x + "-", 0) == 0);
                             }) != font.languages.end())
        Request(font);
  }
  const std::string want = Lower(family);
  const std::string_view suffix = RegionalSuffix(lang);
  const Face* named = nullptr;
  for (const Face& f : faces_)
    if (f.familyLower == want) {
      if (!named) named = &f;
      if (Covers(f, chars)) return f.face;
    }
  if (!suffix.empty())
    for (const Face& f : faces_)
      if (EndsWith(f.familyLower, suffix) && Covers(f, chars)) return f.face;
  for (const Face& f : faces_)
    if (Covers(f, chars)) return f.face;
  if (named) return named->face;
  return faces_.empty() ? FontFace{} : faces_.front().face;
}

// Empty bytes mean the fetch failed. A file that is not on the on-demand list is ignored.
void BundledFonts::Arrived(const std::string& file, const std::string& bytes) {
  for (OnDemand& font : onDemand_) {
    if (font.file != file) continue;
    if (bytes.empty()) {
      font.requested = false;  // asked again by the next text that needs it
      return;
    }
    const std::filesystem::path path = folder_ / file;
    {
      // The inner block closes the stream, and so flushes it, before AddFile opens the same path.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) {
        Log::Error("FontLibrary: cannot store the font " + path.string());
        return;
      }
    }
    Log::Info("FontLibrary: the font " + file + " has arrived (" + std::to_string(bytes.size() / 1024) + " KiB)");
    AddFile(path);
    // The erase invalidates font and the loop's iterators, so the return must follow directly.
    onDemand_.erase(std::find_if(onDemand_.begin(), onDemand_.end(), [&](const OnDemand& f) { return f.file == file; }));
    return;
  }
}

#ifdef __EMSCRIPTEN__
namespace {

// Travels through the fetch as userData. It has its own copy of the file name because entries of
// onDemand_ can move or vanish; fonts is a bare pointer, so that object must outlive the fetch.
struct Fetching {
  BundledFonts* fonts;
  std::string file;
};

// Serves success and error alike, and takes back ownership of the job that Request allocated.
void FetchDone(emscripten_fetch_t* fetch) {
  std::unique_ptr<Fetching> job(static_cast<Fetching*>(fetch->userData));
  std::string bytes;
  if (fetch->status == 200 && fetch->numBytes > 0) {
    // Copied because closing the fetch frees its data.
    bytes.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  } else {
    Log::Error("FontLibrary: cannot fetch the font " + job->file + " (HTTP status " + std::to_string(fetch->status) +
               ")");
  }
  emscripten_fetch_close(fetch);
  job->fonts->Arrived(job->file, bytes);
}

}  // namespace

void BundledFonts::Request(OnDemand& font) {
  // Set before the fetch starts, so Match calls made while it runs do not start another.
  font.requested = true;
  // The page may serve the file under another name (Module.locateFile knows it).
  char url[2048] = {};
  // The script gets the buffer's address and size; stringToUTF8 writes no more than that, ending
  // zero included.
  EM_ASM(
      {
        var name = UTF8ToString($0);
        var url = Module['locateFile'] ? Module['locateFile'](name, "") : name;
        stringToUTF8(url, $1, $2);
      },
      font.file.c_str(), url, sizeof url);
  Log::Info(std::string("FontLibrary: fetching the font ") + font.file + " from " + url);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // Without this flag the whole body would not be in fetch->data when FetchDone runs.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = new Fetching{this, font.file};
  attr.onsuccess = FetchDone;
  attr.onerror = FetchDone;
  emscripten_fetch(&attr, url);
}
#else
// The entry stays listed but marked as requested, so the warning appears once per font until Load
// runs again.
void BundledFonts::Request(OnDemand& font) {
  // No network fetch on the desktop: the font counts as missing.
  font.requested = true;
  Log::Warning("FontLibrary: the font " + font.file + " is not in " + folder_.string());
}
#endif

}  // namespace kelvora::platform
