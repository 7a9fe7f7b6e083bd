// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Settings.h"

#include <cstdlib>

namespace kelvora::platform {
namespace {

// Holds the one current SettingsStore and forwards the static calls to it.
std::unique_ptr<SettingsStore>& Current() {
  static std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>();
  return store;
}

}  // namespace

SettingsStore& Settings::Instance() { return *Current(); }

// Destroys the old store, so references obtained earlier from Instance() dangle. The pointer is
// never left null, which Instance() relies on when it dereferences it.
void Settings::SetInstance(std::unique_ptr<SettingsStore> store) {
  Current() = store ? std::move(store) : std::make_unique<SettingsStore>();
}

bool Settings::Load(const std::string& path) { return Instance().Load(path); }

bool Settings::LoadDefault(const std::string& defaultPath) {
  const char* file = std::getenv("KELVORA_SETTINGS_FILE");
  // A variable that is set but empty counts as unset. A path from the variable replaces the
  // default path entirely; if that file cannot be read, defaultPath is not tried.
  return Load(file != nullptr && *file != '\0' ? std::string(file) : defaultPath);
}

bool Settings::Overlay(const std::string& path) { return Instance().Overlay(path); }

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  return Instance().GetString(key, fallback);
}

int Settings::GetInt(const std::string& key, int fallback) { return Instance().GetInt(key, fallback); }

bool Settings::GetBool(const std::string& key, bool fallback) { return Instance().GetBool(key, fallback); }

void Settings::Set(const std::string& key, nlohmann::json value) { Instance().Set(key, std::move(value)); }

}  // namespace kelvora::platform
