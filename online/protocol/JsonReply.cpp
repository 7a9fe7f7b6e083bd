// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/JsonReply.h"

namespace kelvora::protocol::json_reply {

std::optional<nlohmann::json> Object(std::string_view text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return j;
}

std::string Text(const nlohmann::json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

void PutIfAny(nlohmann::ordered_json& object, std::string_view key, const std::string& value) {
  if (!value.empty()) object[std::string(key)] = value;
}

}  // namespace kelvora::protocol::json_reply
