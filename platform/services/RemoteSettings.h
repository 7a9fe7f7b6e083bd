// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values that the maker may change without a new build (ad unit identifiers, when to offer the
// review prompt), read by key with a default. They come from a JSON object, from a file or from
// a server reply: {"MomentoDeOfrecerValorar": 4, "AndroidBannerId": "..."}. Main thread only.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelvora::platform {

class RemoteSettings {
public:
  /// Replaces the values by those of the JSON object in `path`. Missing or malformed: one log
  /// line, the values stay as they were. True when read.
  static bool LoadFile(const std::string& path);
  /// The same for JSON text; `source` names it in log lines.
  static bool LoadJson(std::string_view json, std::string_view source);

  /// A whole number (or a text holding one) in the 32-bit range, else `fallback`.
  static int GetInt(const std::string& key, int fallback);
  /// A text (numbers and yes/no values as their JSON text), else `fallback`.
  static std::string GetString(const std::string& key, const std::string& fallback);
  static bool Has(const std::string& key);

  static void Set(const std::string& key, nlohmann::json value);
  /// Forgets every value (all reads give their defaults).
  static void Clear();
};

}  // namespace kelvora::platform
