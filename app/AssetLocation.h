// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game's read-only data lives: level files and strings (XML/), pictures, sounds and the
// settings file. In order: the --data-dir flag, $KELVORA_ASSETS_DIR, the installed layout beside
// the program (<prefix>/bin/kelvora -> <prefix>/share/kelvora), and the build tree the program was
// built in (the build writes "kelvora-tree.txt" naming its source folder beside app/). Nothing of
// the build machine is compiled into the program.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

struct AssetLocation {
  /// Resource roots in search order.
  std::vector<std::filesystem::path> roots;
  std::filesystem::path settingsFile;
  /// Installed: settings files read over settingsFile, each where present, in order: the
  /// system's (/etc/kelvora/game.json under /usr, <prefix>/etc/kelvora/game.json elsewhere), then
  /// the user's ($XDG_CONFIG_HOME/kelvora/game.json). A build tree keeps its development settings.
  std::vector<std::filesystem::path> settingsOverlays;
  /// "--data-dir", "KELVORA_ASSETS_DIR", "installed" or "build tree", for the log.
  std::string origin;
};

/// The data folder of an installed or copied game: XML/, pictures/, sounds/, settings.json.
AssetLocation InstalledAssets(const std::filesystem::path& dataDir, std::string origin);

/// Finds the game's data for the program at `program` (its own path). `flagDir` is the value of
/// --data-dir ("" when not given) and `envDir` that of $KELVORA_ASSETS_DIR. nullopt, with `error`
/// saying what was looked at, when none of them holds the game's strings file.
std::optional<AssetLocation> LocateAssets(const std::string& flagDir, const std::string& envDir,
                                          const std::filesystem::path& program, std::string* error);

/// The settings files of an installed program at `program` (see settingsOverlays); `configHome`
/// is $XDG_CONFIG_HOME and `home` $HOME ("" when unset).
std::vector<std::filesystem::path> InstalledSettingsOverlays(const std::filesystem::path& program,
                                                             const std::string& configHome, const std::string& home);

/// The running program's own path (/proc/self/exe, else `argv0` made absolute).
std::filesystem::path ProgramPath(const std::string& argv0);

}  // namespace kelvora
