// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's and the server's settings, reached statically: server addresses, store links and
// identifiers, the checksum salt, ad unit identifiers. The values live in one SettingsStore
// (see there for the file format and the environment overrides); tests swap it with SetInstance.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/SettingsStore.h"

namespace kelvora::platform {

class Settings {
public:
  /// Reads `path` into the current store (missing or malformed: one log line, values kept).
  static bool Load(const std::string& path);
  /// Loads $KELVORA_SETTINGS_FILE when set, else `defaultPath` (usually assets/settings.json).
  static bool LoadDefault(const std::string& defaultPath);

  /// Reads `path` over the current values (SettingsStore::Overlay).
  static bool Overlay(const std::string& path);

  static std::string GetString(const std::string& key, const std::string& fallback);
  static int GetInt(const std::string& key, int fallback);
  static bool GetBool(const std::string& key, bool fallback);
  static void Set(const std::string& key, nlohmann::json value);

  /// The current store (created empty on first use).
  static SettingsStore& Instance();
  /// Replaces the store; nullptr puts a fresh empty one in its place. Not thread-safe: set up
  /// settings before other threads read them.
  static void SetInstance(std::unique_ptr<SettingsStore> store);
};

}  // namespace kelvora::platform
