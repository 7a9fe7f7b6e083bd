// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AssetLocation.h"

#include <cstdlib>
#include <fstream>

namespace kelvora {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTreeFile = "kelvora-tree.txt";

// The error_code overload makes an unreadable path count as "no" instead of throwing.
bool HoldsStrings(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "XML" / "cadenas.xml", ec);
}

// The build tree of a program at <build>/app/kelvora: <build>/kelvora-tree.txt names the source.
std::optional<AssetLocation> BuildTree(const fs::path& programDir) {
  const fs::path build = programDir.parent_path();
  std::ifstream in(build / kTreeFile);
  std::string source;
  // The named source folder must still hold the strings, so a tree file left behind after its
  // source has moved is ignored.
  if (!in || !std::getline(in, source) || source.empty() || !HoldsStrings(source)) return std::nullopt;
  AssetLocation a;
  a.roots = {build / "generated", fs::path(source), fs::path(source) / "assets", build / "generated-assets"};
  a.settingsFile = fs::path(source) / "assets" / "settings.json";
  a.origin = "build tree";
  return a;
}

}  // namespace

AssetLocation InstalledAssets(const fs::path& dataDir, std::string origin) {
  AssetLocation a;
  a.roots = {dataDir};
  a.settingsFile = dataDir / "settings.json";
  a.origin = std::move(origin);
  return a;
}

std::optional<AssetLocation> LocateAssets(const std::string& flagDir, const std::string& envDir,
                                          const fs::path& program, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<AssetLocation> {
    if (error) *error = why;
    return std::nullopt;
  };
  // A folder named by hand must hold the data: falling back elsewhere would hide the mistake.
  if (!flagDir.empty()) {
    if (!HoldsStrings(flagDir)) return fail("--data-dir " + flagDir + " holds no XML/cadenas.xml");
    return InstalledAssets(flagDir, "--data-dir");
  }
  if (!envDir.empty()) {
    if (!HoldsStrings(envDir)) return fail("KELVORA_ASSETS_DIR=" + envDir + " holds no XML/cadenas.xml");
    return InstalledAssets(envDir, "KELVORA_ASSETS_DIR");
  }
  const fs::path dir = program.parent_path();
  const fs::path installed = dir.parent_path() / "share" / "kelvora";
  if (HoldsStrings(installed)) {
    AssetLocation a = InstalledAssets(installed, "installed");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    a.settingsOverlays = InstalledSettingsOverlays(program, configHome ? configHome : "", home ? home : "");
    return a;
  }
  if (auto tree = BuildTree(dir)) return tree;
  return fail("no game data in " + installed.string() + " nor a build tree beside " + dir.string() +
              " (use --data-dir DIR or KELVORA_ASSETS_DIR)");
}

std::vector<fs::path> InstalledSettingsOverlays(const fs::path& program, const std::string& configHome,
                                                const std::string& home) {
  const fs::path prefix = program.parent_path().parent_path();
  std::vector<fs::path> files = {(prefix == "/usr" ? fs::path("/etc") : prefix / "etc") / "kelvora" / "game.json"};
  // The base directory rules ask to ignore a relative XDG_CONFIG_HOME.
  if (fs::path(configHome).is_absolute())
    files.push_back(fs::path(configHome) / "kelvora" / "game.json");
  else if (!home.empty())
    files.push_back(fs::path(home) / ".config" / "kelvora" / "game.json");
  return files;
}

fs::path ProgramPath(const std::string& argv0) {
  std::error_code ec;
  // On Linux this link names the running executable whatever argv0 says; elsewhere reading it
  // fails and argv0 is used.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  fs::path p = fs::absolute(argv0, ec);
  return ec ? fs::path(argv0) : p;
}

}  // namespace kelvora
