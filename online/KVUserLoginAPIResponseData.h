// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON reply of every account request. Absent fields read as empty text; extra ones are
// ignored; values are compared exactly by the callers ("OK" is not "ok").
#include <optional>
#include <string>
#include <string_view>

namespace kelvora {

struct KVUserLoginAPIResponseData {
  std::string result;   ///< "ok" or "no"; anything else is unexpected
  std::string passkey;  ///< read only from the code reply
  std::string cs;       ///< read only from the login reply
  std::string reason;   ///< with "no": "checksum" when the server refused the request's checksum

  /// Nothing when `json` is not a JSON object (logged as a warning, without the text).
  static std::optional<KVUserLoginAPIResponseData> FromJson(std::string_view json);
};

}  // namespace kelvora
