// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/ProgressRecord.h"

#include <nlohmann/json.hpp>

namespace kelvora::protocol {
namespace {

using nlohmann::json;

// Writes a progress record as compact JSON and reads it back through one parser with two settings.
// Strict wants exact list lengths and no negative numbers; lenient takes short or long lists and
// negative values. Either way a missing key or a wrongly typed value rejects the whole text, so a
// caller never gets a half-filled record. Whole narrows both the single numbers and the list
// entries to 32 bits.
std::optional<std::int32_t> Whole(const json& v, bool strict) {
  if (!v.is_number_integer()) return std::nullopt;
  // Parsed numbers without a minus sign are stored as unsigned, so they are compared as such,
  // before a signed conversion could wrap: 2147483647 passes, 2147483648 is refused.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(u);
  }
  auto s = v.get<std::int64_t>();
  if (s < (strict ? 0 : INT32_MIN) || s > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(s);
}

std::optional<ProgressRecord> Parse(std::string_view text, bool strict) {
  // The false turns exceptions off: malformed text gives a discarded value instead of a throw.
  auto j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  ProgressRecord r;
  for (auto [key, target] : {std::pair{"stars", &r.stars}, {"age", &r.age}, {"mode", &r.mode}}) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    auto v = Whole(*it, strict);
    if (!v) return std::nullopt;
    *target = *v;
  }
  for (auto [key, target] : {std::pair{"witchStatus", &r.witchStatus}, {"witchScore", &r.witchScore}}) {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (!it->is_array() || (strict && it->size() != ProgressRecord::kWitches)) return std::nullopt;
    // Without this the six default entries would already fill the list, and the size test below
    // would drop the parsed ones.
    target->clear();
    for (const auto& e : *it) {
      auto v = Whole(e, strict);
      if (!v) return std::nullopt;
      // Entries past the limit are cut only after their type check, so a text value in seventh
      // place still rejects a lenient record.
      if (target->size() < ProgressRecord::kWitches) target->push_back(*v);
    }
  }
  auto it = j.find("minigame");
  if (it == j.end() || !it->is_array() || (strict && it->size() != ProgressRecord::kMinigames)) return std::nullopt;
  r.minigame.clear();
  for (const auto& e : *it) {
    if (!e.is_boolean()) return std::nullopt;
    if (r.minigame.size() < ProgressRecord::kMinigames) r.minigame.push_back(e.get<bool>());
  }
  return r;
}

void AppendList(std::string& out, const std::vector<std::int32_t>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list[i]);
  }
  out += ']';
}

}  // namespace

std::string ProgressRecord::ToJson() const {
  std::string out = "{\"stars\":" + std::to_string(stars) + ",\"age\":" + std::to_string(age) +
                    ",\"mode\":" + std::to_string(mode) + ",\"witchStatus\":";
  AppendList(out, witchStatus);
  out += ",\"witchScore\":";
  AppendList(out, witchScore);
  out += ",\"minigame\":[";
  for (std::size_t i = 0; i < minigame.size(); ++i) {
    if (i) out += ',';
    out += minigame[i] ? "true" : "false";
  }
  out += "]}";
  return out;
}

std::optional<ProgressRecord> ProgressRecord::ParseStrict(std::string_view text) {
  return Parse(text, true);
}

std::optional<ProgressRecord> ProgressRecord::ParseLenient(std::string_view text) {
  return Parse(text, false);
}

}  // namespace kelvora::protocol
