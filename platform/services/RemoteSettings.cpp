// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/RemoteSettings.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Keeps one JSON object in memory for the whole program and answers lookups by key, with the
// caller's fallback for a missing or unsuitable value. LoadFile reads the text and passes it to
// LoadJson, which swaps the object only after a successful parse; Set and Clear change it
// directly. The getters use the pointer from Find at once, as such a change may invalidate it.
nlohmann::json& Values() {
  static nlohmann::json values = nlohmann::json::object();
  return values;
}

const nlohmann::json* Find(const std::string& key) {
  auto it = Values().find(key);
  return it == Values().end() ? nullptr : &*it;
}

}  // namespace

bool RemoteSettings::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("RemoteSettings: cannot read " + path + ", using the defaults");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadJson(text.str(), path);
}

bool RemoteSettings::LoadJson(std::string_view json, std::string_view source) {
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("RemoteSettings: " + std::string(source) + " is not a JSON object, keeping the previous values");
    return false;
  }
  Values() = std::move(doc);
  return true;
}

int RemoteSettings::GetInt(const std::string& key, int fallback) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (v->is_number_integer()) {
    auto n = v->get<long long>();
    // An integer out of range, such as 3000000000, falls through to the warning; 4.0 is a float,
    // not an integer, and ends there too.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
  } else if (v->is_string()) {
    const std::string& s = v->get_ref<const std::string&>();
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be the number: "12" gives 12, while "12px" stops at the p and gives the
    // fallback.
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return n;
  }
  Log::Warning("RemoteSettings: \"" + key + "\" is not a 32-bit whole number, using its default");
  return fallback;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& fallback) {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return fallback;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number() || v->is_boolean()) return v->dump();
  Log::Warning("RemoteSettings: \"" + key + "\" is not a text, using its default");
  return fallback;
}

bool RemoteSettings::Has(const std::string& key) { return Find(key) != nullptr; }

void RemoteSettings::Set(const std::string& key, nlohmann::json value) { Values()[key] = std::move(value); }

void RemoteSettings::Clear() { Values() = nlohmann::json::object(); }

}  // namespace kelvora::platform
