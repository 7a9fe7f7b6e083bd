// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Text assets are small; anything past this is not one of ours.
constexpr std::uintmax_t kMaxTextBytes = 64u << 20;

// Roots shared by the static methods of Resources. The flag is separate from the list because an
// empty list can be a deliberate choice, which Roots() must not replace with the default.
struct State {
  std::vector<std::filesystem::path> roots;
  bool set = false;
};

// Built on first use, so it can also be called while other static objects are being initialised.
State& S() {
  static State state;
  return state;
}

std::vector<std::filesystem::path> SourceTreeRoots(const std::filesystem::path& source,
                                                   const std::filesystem::path& generated) {
  std::vector<std::filesystem::path> roots;
  // The generated folder comes first, so a file made by the build wins over one of the same name
  // in the source tree.
  if (!generated.empty()) roots.push_back(generated);
  roots.push_back(source);
  roots.push_back(source / "assets");
  return roots;
}

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  // With the error code form, a missing or unreadable path counts as no file instead of throwing.
  // Folders are not matched either, which matters when the extension is "".
  return std::filesystem::is_regular_file(p, ec);
}

std::optional<std::filesystem::path> Checked(std::string_view name, std::string_view prefix,
                                             const std::vector<std::string>& extensions,
                                             const char* what) {
  // The bare name must be tested before the prefix is joined on: "/a" would become "pictures//a",
  // which has no root path, and an empty name would become "pictures/".
  if (!Resources::IsSafeName(name)) {
    Log::Warning(std::string("Resources: refused ") + what + " name \"" + std::string(name) +
                 "\" (outside the resource folders)");
    return std::nullopt;
  }
  auto found = Resources::Find(std::string(prefix) + std::string(name), extensions);
  if (!found) Log::Warning(std::string("Resources: ") + what + " \"" + std::string(name) + "\" not found");
  return found;
}

}  // namespace

void Resources::UseSourceTree(const std::filesystem::path& sourceDir, const std::filesystem::path& generatedDir) {
  S().roots = SourceTreeRoots(sourceDir, generatedDir);
  S().set = true;
}

void Resources::AddRoot(const std::filesystem::path& root) {
  if (!S().set) S().roots.clear();
  S().roots.push_back(root);
  // Marks the list as chosen, so a first AddRoot() gives exactly that one root, without the
  // default source tree.
  S().set = true;
}

void Resources::ClearRoots() {
  S().roots.clear();
  // Still counts as set: lookups then find nothing until a root is added, and Roots() does not
  // fall back to the default.
  S().set = true;
}

const std::vector<std::filesystem::path>& Resources::Roots() {
  if (!S().set) {
    const char* env = std::getenv("KELVORA_SOURCE_DIR");
    std::error_code ec;
    // An empty variable is treated like an unset one. If the working directory cannot be read, the
    // path is empty and the roots become relative.
    std::filesystem::path source = env != nullptr && *env != '\0' ? std::filesystem::path(env)
                                                                  : std::filesystem::current_path(ec);
    S().roots = SourceTreeRoots(source, {});
    S().set = true;
  }
  return S().roots;
}

// Compares whole path parts, so "a..b" passes, while "a/../b" is refused even though it would end
// up inside the root. A NUL is refused because system calls would stop reading the path there.
bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  std::filesystem::path p{std::string(name)};
  if (p.has_root_path()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view relative,
                                                     const std::vector<std::string>& extensions) {
  if (!IsSafeName(relative)) return std::nullopt;
  // Roots are the outer loop: "a.png" in the first root beats "a.svg" in the second, even when
  // .svg is listed first.
  for (const auto& root : Roots()) {
    for (const auto& ext : extensions) {
      // The extension is appended as text, so a dot already in the name is kept: "level-1.2" gives
      // "level-1.2.xml".
      std::filesystem::path candidate = root / (std::string(relative) + ext);
      if (IsFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  auto path = Checked(name, "", {".xml", ".txt", ".json", ""}, "text");
  if (!path) return std::nullopt;
  std::error_code ec;
  // When the size cannot be read, file_size returns the largest value, so that case is turned away
  // here too.
  if (std::filesystem::file_size(*path, ec) > kMaxTextBytes) {
    Log::Warning("Resources: text \"" + std::string(name) + "\" is too large to be a resource");
    return std::nullopt;
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the input stream, not the output one: copying an empty file sets the fail bit on the
  // output stream only, so an empty file yields an empty string.
  if (!in) {
    Log::Warning("Resources: cannot read " + path->string());
    return std::nullopt;
  }
  std::string s = std::move(text).str();
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  return s;
}

std::optional<std::filesystem::path> Resources::ResolvePicture(std::string_view name) {
  return Checked(name, "pictures/", {".svg", ".png"}, "picture");
}

std::optional<std::filesystem::path> Resources::ResolveClip(std::string_view name) {
  return Checked(name, "sounds/", {".wav", ".ogg"}, "clip");
}

}  // namespace kelvora::platform
