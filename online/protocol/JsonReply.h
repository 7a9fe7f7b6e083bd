// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way every JSON reply of our servers is read (and written): an object or nothing, members
// read by type, so that a member of another type reads as missing and nothing ever throws.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelvora::protocol::json_reply {

/// The JSON object `text` holds; nothing for malformed text or any other JSON value. `error`, when
/// given, gets the reader's description of what is wrong.
std::optional<nlohmann::json> Object(std::string_view text, std::string* error = nullptr);
/// The text member `key`; "" when it is missing or not a text.
std::string Text(const nlohmann::json& object, std::string_view key);
/// The number member `key`; nothing when it is missing or not a number.
std::optional<double> Number(const nlohmann::json& object, std::string_view key);
/// The text "result" of a reply; "" when the reply is not an object or its result is not a text.
std::string Result(std::string_view text);
/// Sets `key` to `value`, or leaves it out when `value` is empty.
void PutIfAny(nlohmann::ordered_json& object, std::string_view key, const std::string& value);

}  // namespace kelvora::protocol::json_reply
