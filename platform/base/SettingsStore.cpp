// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/SettingsStore.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Keeps settings as a flat map from dotted key to JSON value and answers typed lookups from it.
// Loading parses the text, flattens nested objects into a temporary map and only then touches the
// stored values, so a bad document changes nothing. Each getter asks the environment first, then
// the map, then returns the caller's fallback, with a warning when a value is there but has the
// wrong type. A variable set to an empty text still counts as set.
std::optional<std::string> ProcessEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

// The whole text must be a number that fits an int: "-12" passes, while "12px", "+5", " 7", "" and
// 3000000000 give nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Lower-cases ASCII letters only, so "Yes" and "ON" are accepted whatever the locale.
std::optional<bool> ParseBool(std::string_view text) {
  std::string t;
  for (char c : text) t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
  if (t == "0" || t == "false" || t == "no" || t == "off") return false;
  return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore() : env_(ProcessEnv) {}

// An empty function is replaced by the process environment, since calling an empty std::function
// throws.
SettingsStore::SettingsStore(EnvLookup env) : env_(env ? std::move(env) : EnvLookup(ProcessEnv)) {}

bool SettingsStore::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Settings: cannot read " + path + ", using the built-in defaults");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadJson(text.str(), path);
}

bool SettingsStore::Overlay(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions off, a syntax error comes back as a discarded value, which the next check
  // catches.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Settings: " + path + " is not a JSON object, ignored");
    return false;
  }
  std::map<std::string, nlohmann::json> flat;
  Flatten("", doc, flat);
  // Works key by key after flattening, so a file holding only server.base_url leaves the other
  // server.* values in place.
  for (auto& [key, value] : flat) values_[key] = std::move(value);
  Log::Info("Settings: read " + path);
  return true;
}

bool SettingsStore::LoadJson(std::string_view json, std::string_view source) {
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Settings: " + std::string(source) +
               " is not a JSON object, keeping the previous values");
    return false;
  }
  std::map<std::string, nlohmann::json> flat;
  Flatten("", doc, flat);
  // Replaces the whole map: keys absent from the new document are gone, including those put there
  // by Set.
  values_ = std::move(flat);
  return true;
}

// Recurses into objects and stores the rest, arrays and nulls included, whole under the joined
// key. {"a": {"b": 1}} stores "a.b" = 1; an empty object stores nothing.
void SettingsStore::Flatten(const std::string& prefix, const nlohmann::json& node,
                            std::map<std::string, nlohmann::json>& into) const {
  for (const auto& [name, value] : node.items()) {
    std::string key = prefix.empty() ? name : prefix + "." + name;
    if (value.is_object()) {
      Flatten(key, value, into);
    } else {
      into[key] = value;
    }
  }
}

// Different keys can share a variable: "a.b" and "a_b" both give KELVORA_A_B.
std::string SettingsStore::EnvName(std::string_view key) {
  std::string name = "KELVORA_";
  for (char c : key) {
    if (c >= 'a' && c <= 'z') {
      name += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      name += c;
    } else {
      name += '_';
    }
  }
  return name;
}

std::optional<std::string> SettingsStore::Env(const std::string& key) const { return env_(EnvName(key)); }

// The pointer leads into values_, so it is good only until the values are next loaded or changed.
const nlohmann::json* SettingsStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::Has(const std::string& key) const { return Env(key) || Find(key) != nullptr; }

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  if (auto env = Env(key)) return *env;
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (v->is_string()) return v->get<std::string>();
  // Numbers and booleans come back as their JSON text: 8080 gives "8080" and true gives "true".
  if (v->is_number() || v->is_boolean()) return v->dump();
  Log::Warning("Settings: \"" + key + "\" is not a text, using its default");
  return fallback;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  if (auto env = Env(key)) {
    if (auto parsed = ParseInt(*env)) return *parsed;
    // A malformed variable does not end the lookup: the stored value is tried next, then the
    // fallback.
    Log::Warning("Settings: " + EnvName(key) + " is not a whole number, ignored");
  }
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (v->is_number_integer()) {
    // Read as long long before the range check, so 3000000000 is refused with a warning instead of
    // being cut to a wrong int.
    auto n = v->get<long long>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
      return static_cast<int>(n);
  } else if (v->is_string()) {
    if (auto parsed = ParseInt(v->get<std::string>())) return *parsed;
  }
  Log::Warning("Settings: \"" + key + "\" is not a 32-bit whole number, using its default");
  return fallback;
}

bool SettingsStore::GetBool(const std::string& key, bool fallback) const {
  if (auto env = Env(key)) {
    if (auto parsed = ParseBool(*env)) return *parsed;
    Log::Warning("Settings: " + EnvName(key) + " is not a yes/no value, ignored");
  }
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  // A stored number is true when it is not 0, so 2 is true here, whereas the text "2" is refused
  // by ParseBool.
  if (v->is_number_integer()) return v->get<long long>() != 0;
  if (v->is_string()) {
    if (auto parsed = ParseBool(v->get<std::string>())) return *parsed;
  }
  Log::Warning("Settings: \"" + key + "\" is not a yes/no value, using its default");
  return fallback;
}

void SettingsStore::Set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }

}  // namespace kelvora::platform
