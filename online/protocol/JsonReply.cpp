// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/JsonReply.h"

#include "online/protocol/Fields.h"

namespace kelvora::protocol::json_reply {

// Reads server replies as JSON objects and fetches members by type without throwing for malformed
// text. Object is the gate: callers parse through it once, then pass the result to Text or Number.
std::optional<nlohmann::json> Object(std::string_view text, std::string* error) {
  // The last argument turns exceptions off, so malformed text yields a discarded value instead.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) {
      // Read again for the reader's own words; only for a caller that wants them.
      try {
        // This second parse has exceptions on, since the message exists only in the exception.
        const nlohmann::json again = nlohmann::json::parse(text);
        (void)again;
      } catch (const nlohmann::json::exception& e) {
        *error = e.what();
      }
    }
    return std::nullopt;
  }
  if (!j.is_object()) {
    // For "[1]" the message reads "the reply is a JSON array, not an object".
    if (error) *error = "the reply is a JSON " + std::string(j.type_name()) + ", not an object";
    return std::nullopt;
  }
  return j;
}

std::string Text(const nlohmann::json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

std::optional<double> Number(const nlohmann::json& object, std::string_view key) {
  auto it = object.find(key);
  // A number in quotes, such as "0.5", is a text in JSON and gives nothing.
  if (it == object.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

std::string Result(std::string_view text) {
  auto j = Object(text);
  return j ? Text(*j, reply::kResult) : std::string();
}

// An empty value leaves the object untouched, so a member already set under `key` stays.
void PutIfAny(nlohmann::ordered_json& object, std::string_view key, const std::string& value) {
  if (!value.empty()) object[std::string(key)] = value;
}

}  // namespace kelvora::protocol::json_reply
