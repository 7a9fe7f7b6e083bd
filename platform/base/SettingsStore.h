// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One set of settings: values read from a JSON file, each overridable by an environment variable.
//
// Keys are dotted paths into the file: {"server": {"base_url": "..."}} gives "server.base_url"
// (a flat {"server.base_url": "..."} works the same). The environment variable for a key is
// "KELVORA_" + the key in upper case with every character other than a letter or digit turned
// into "_": "server.base_url" -> KELVORA_SERVER_BASE_URL. A variable that is set wins over the
// file and over Set; one that cannot be read as the asked type is ignored with a warning.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelvora::platform {

class SettingsStore {
public:
  /// Looks a variable up by name; nullopt when unset. Default: the process environment.
  using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

  SettingsStore();
  explicit SettingsStore(EnvLookup env);

  /// Replaces the file values with those of `path`. A missing or malformed file logs one line
  /// and leaves the values as they were. Returns true when the file was read.
  bool Load(const std::string& path);
  /// Reads `path` over the values there are: its keys replace theirs, the rest stay. A missing
  /// file is no error (false, nothing logged); a malformed one logs one line and changes nothing.
  bool Overlay(const std::string& path);
  /// Same as Load for JSON text already in memory; `source` names it in log lines.
  bool LoadJson(std::string_view json, std::string_view source);

  std::string GetString(const std::string& key, const std::string& fallback) const;
  int GetInt(const std::string& key, int fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;
  bool Has(const std::string& key) const;

  /// Sets a value as if it came from the file (tests, command-line flags).
  void Set(const std::string& key, nlohmann::json value);

  /// The environment variable that overrides `key`.
  static std::string EnvName(std::string_view key);

private:
  std::optional<std::string> Env(const std::string& key) const;
  const nlohmann::json* Find(const std::string& key) const;
  void Flatten(const std::string& prefix, const nlohmann::json& node,
               std::map<std::string, nlohmann::json>& into) const;

  EnvLookup env_;
  std::map<std::string, nlohmann::json> values_;
};

}  // namespace kelvora::platform
