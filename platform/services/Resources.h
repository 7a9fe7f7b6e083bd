// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Read-only game resources found by relative name under a list of root folders, searched in
// order: text assets ("XML/level-1-1"), pictures and sound clips. The standard roots of a source
// tree are the tree itself (XML/), its assets/ folder (pictures/, sounds/) and the build's
// generated-assets/ folder (sounds/ made at build time). A name that is absolute or climbs out
// with ".." is refused with a warning, so no name can reach a file outside the roots.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::platform {

class Resources {
public:
  /// Replaces the roots by the standard ones of a source tree: `generatedDir` (when not empty),
  /// `sourceDir`, `sourceDir`/assets.
  static void UseSourceTree(const std::filesystem::path& sourceDir,
                            const std::filesystem::path& generatedDir = {});
  /// Appends a root, searched after the current ones.
  static void AddRoot(const std::filesystem::path& root);
  static void ClearRoots();
  /// The roots in search order. When none was set, the source tree named by $KELVORA_SOURCE_DIR
  /// (or the working directory) is used.
  static const std::vector<std::filesystem::path>& Roots();

  /// The text at `name` + ".xml", ".txt", ".json", or `name` itself, in the first root that has
  /// one; a leading UTF-8 byte-order mark is dropped. Missing: warning naming it, nullopt.
  static std::optional<std::string> LoadText(std::string_view name);
  /// pictures/<name>.svg or .png; nullopt (with a warning) when there is none.
  static std::optional<std::filesystem::path> ResolvePicture(std::string_view name);
  /// sounds/<name>.wav or .ogg; nullopt (with a warning) when there is none.
  static std::optional<std::filesystem::path> ResolveClip(std::string_view name);
  /// The first file found at `relative` + one of `extensions` (in order) under the roots.
  /// "" in `extensions` means the name as given. No warning when nothing is found.
  static std::optional<std::filesystem::path> Find(std::string_view relative,
                                                    const std::vector<std::string>& extensions);

  /// True when `name` is a relative path that stays inside a root.
  static bool IsSafeName(std::string_view name);
};

}  // namespace kelvora::platform
