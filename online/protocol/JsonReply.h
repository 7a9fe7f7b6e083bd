// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces every JSON reply of the account server is read and written with: an object or
// nothing, text members that read as "" when missing or of another type, members written only
// when they hold something.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelvora::protocol::json_reply {

/// The JSON object `text` holds; nothing for malformed text or any other JSON value.
std::optional<nlohmann::json> Object(std::string_view text);
/// The text member `key`; "" when it is missing or not a text.
std::string Text(const nlohmann::json& object, std::string_view key);
/// Sets `key` to `value`, or leaves it out when `value` is empty.
void PutIfAny(nlohmann::ordered_json& object, std::string_view key, const std::string& value);

}  // namespace kelvora::protocol::json_reply
