// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Picks the game's data folder from the environment and creates it on demand. Path takes the first
// usable variable through Chosen, has Ensure create that folder, and otherwise falls back to a
// temporary one; nothing is cached, so each File call repeats the work.
std::filesystem::path FromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::filesystem::path(v) : std::filesystem::path();
}

std::filesystem::path Chosen() {
  if (auto p = FromEnv("KELVORA_DATA_DIR"); !p.empty()) return p;
  // The base directory rules ask to ignore relative XDG paths.
  if (auto p = FromEnv("XDG_DATA_HOME"); p.is_absolute()) return p / "kelvora";
  if (auto p = FromEnv("HOME"); !p.empty()) return p / ".local" / "share" / "kelvora";
  return {};
}

bool Ensure(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  // create_directories returns false for a folder that already exists, so this check decides
  // instead; it also turns down a plain file at p.
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path DataFolder::Path() {
  std::filesystem::path p = Chosen();
  if (!p.empty() && Ensure(p)) return p;
  std::error_code ec;
  // The user id keeps accounts that share one temporary directory apart: uid 1000 gets
  // "kelvora-1000".
  std::filesystem::path fallback =
      std::filesystem::temp_directory_path(ec) / ("kelvora-" + std::to_string(getuid()));
  Log::Error("DataFolder: cannot create " + (p.empty() ? std::string("a data folder (no HOME)") : p.string()) +
             ", using " + fallback.string());
  Ensure(fallback);
  return fallback;
}

std::filesystem::path DataFolder::File(const std::filesystem::path& name) { return Path() / name; }

}  // namespace kelvora::platform
