// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Preferences.h"

#include <memory>

#include "platform/services/DataFolder.h"

namespace kelvora::platform {
namespace {

// Holds the program's one preferences store in a static pointer and forwards the static calls to
// it. Instance opens the default file when the pointer is empty, OpenAt puts another store there,
// and Close empties it. The forwarding calls go through Instance, so they need no set-up first.
std::unique_ptr<PreferencesStore>& Current() {
  static std::unique_ptr<PreferencesStore> store;
  return store;
}

}  // namespace

PreferencesStore& Preferences::Instance() {
  auto& store = Current();
  if (!store) store = PreferencesStore::Open(DataFolder::File("preferences.db"));
  return *store;
}

PreferencesStore& Preferences::OpenAt(const std::filesystem::path& path) {
  // The old store is closed before the new one opens; a plain assignment would open first and have
  // two connections at once on the same path. References obtained earlier from Instance are
  // invalid from here.
  Current().reset();
  Current() = PreferencesStore::Open(path);
  return *Current();
}

void Preferences::Close() { Current().reset(); }

bool Preferences::HasKey(std::string_view key) { return Instance().HasKey(key); }
int Preferences::GetInt(std::string_view key, int fallback) { return Instance().GetInt(key, fallback); }
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  return Instance().GetString(key, fallback);
}
bool Preferences::SetInt(std::string_view key, int value) { return Instance().SetInt(key, value); }
bool Preferences::SetString(std::string_view key, std::string_view value) {
  return Instance().SetString(key, value);
}
bool Preferences::SetAll(std::initializer_list<PreferenceWrite> values) {
  return Instance().SetAll(std::span<const PreferenceWrite>(values.begin(), values.size()));
}
bool Preferences::DeleteKey(std::string_view key) { return Instance().DeleteKey(key); }
bool Preferences::DeleteAll() { return Instance().DeleteAll(); }
bool Preferences::Begin() { return Instance().Begin(); }
bool Preferences::Commit() { return Instance().Commit(); }

}  // namespace kelvora::platform
