// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's preferences store, reached statically. On first use it opens
// DataFolder::File("preferences.db"); OpenAt points it elsewhere (tests, tools).
// Main thread only. See PreferencesStore for durability and type rules.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/services/PreferencesStore.h"

namespace kelvora::platform {

class Preferences {
public:
  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int fallback);
  static std::string GetString(std::string_view key, std::string_view fallback);
  /// Durable when it returns true.
  static bool SetInt(std::string_view key, int value);
  static bool SetString(std::string_view key, std::string_view value);
  /// Every value or none, in one transaction (see PreferencesStore::SetAll).
  static bool SetAll(std::initializer_list<PreferenceWrite> values);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  /// One transaction for every write until the matching Commit (see PreferencesStore::Begin).
  static bool Begin();
  static bool Commit();
  /// Nothing to do: every set is already durable. Kept for callers that save at checkpoints.
  static void Save() {}

  /// Closes the current store and opens the one at `path` (":memory:" for a throwaway one).
  static PreferencesStore& OpenAt(const std::filesystem::path& path);
  /// Closes the current store; the next call reopens the default file.
  static void Close();
  /// The open store (the default file is opened when none is).
  static PreferencesStore& Instance();
};

}  // namespace kelvora::platform
