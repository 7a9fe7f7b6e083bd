// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/PictureLibrary.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/Resources.h"

namespace kelvora::platform {
namespace {

// Keeps a process-wide table of pictures by name and fills it on demand. Find answers from the
// table, then from the set of names that already failed, and only then checks the name and reads a
// file, so a failure costs one disk search and one log line. The table and the set live in the
// single state returned by S(), which has no lock, so calls have to stay on one thread.
struct LibraryState {
  std::map<std::string, PicturePtr, std::less<>> pictures;
  std::set<std::string, std::less<>> missing;
  std::string root;
};

LibraryState& S() {
  static LibraryState s;
  return s;
}

// A variable that is set but empty counts as unset and falls through to the next choice.
std::string DefaultRoot() {
  if (const char* a = std::getenv("KELVORA_ASSETS_DIR"); a && *a) return std::string(a) + "/pictures";
  if (const char* s = std::getenv("KELVORA_SOURCE_DIR"); s && *s)
    return std::string(s) + "/assets/pictures";
  return "assets/pictures";
}

// Names come from data files: keep them inside the pictures folder.
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  // The loop runs while start <= size so that a trailing slash is caught: for "shapes/" the second
  // pass starts at 7, the length, finds an empty part and refuses the name.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// With no folder set, pictures come from the resource roots (source assets, then generated ones).
std::string BasePath(std::string_view name) {
  // The extension found is stripped again because Load adds its own, trying .svg before .png on
  // the same base.
  if (S().root.empty())
    if (auto found = Resources::Find("pictures/" + std::string(name), {".svg", ".png"}))
      return found->replace_extension().string();
  return PictureLibrary::Root() + "/" + std::string(name);
}

PicturePtr Load(std::string_view name) {
  std::string base = BasePath(name);
  std::string bytes;
  // An SVG that can be read settles the result: if it does not parse, the .png beside it is not
  // tried.
  if (ReadFile(base + ".svg", bytes)) return Picture::FromSvg(std::string(name), std::move(bytes));
  if (ReadFile(base + ".png", bytes)) {
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return Picture::FromTexture(std::string(name), Texture::FromEncoded(data, base + ".png"));
  }
  return nullptr;
}

}  // namespace

PicturePtr PictureLibrary::Find(std::string_view name) {
  LibraryState& s = S();
  if (auto it = s.pictures.find(name); it != s.pictures.end()) return it->second;
  if (s.missing.count(name)) return nullptr;
  PicturePtr p;
  if (!SafeName(name)) {
    Log::Error("PictureLibrary: refused picture name \"" + std::string(name) + "\"");
  } else {
    p = Load(name);
    if (!p) Log::Error("PictureLibrary: no picture \"" + std::string(name) + "\" in " + Root());
  }
  if (!p) {
    // Refused names are remembered like absent ones, until Register, SetRoot or Clear forgets
    // them.
    s.missing.emplace(name);
    return nullptr;
  }
  s.pictures.emplace(std::string(name), p);
  return p;
}

void PictureLibrary::Register(std::string name, PicturePtr picture) {
  // The miss is erased first because the next line moves name away.
  S().missing.erase(name);
  S().pictures[std::move(name)] = std::move(picture);
}

void PictureLibrary::SetRoot(std::string folder) {
  S().root = std::move(folder);
  // A name missing in the old folder may exist in the new one. Pictures already loaded stay and
  // keep answering Find.
  S().missing.clear();
}

std::string PictureLibrary::Root() { return S().root.empty() ? DefaultRoot() : S().root; }

void PictureLibrary::TrimRasters() {
  std::vector<const Picture*> all;
  all.reserve(S().pictures.size());
  // Register accepts a null picture, so the table can hold null entries.
  for (auto& [name, p] : S().pictures)
    if (p) all.push_back(p.get());
  Picture::TrimRasters(all);
}

void PictureLibrary::Clear() {
  S().pictures.clear();
  S().missing.clear();
}

}  // namespace kelvora::platform
