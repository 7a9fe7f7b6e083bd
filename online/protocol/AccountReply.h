#pragma once
// The JSON reply of the five account requests. Absent or non-text fields read as empty text.
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::protocol {

struct AccountReply {
  std::string result;
  std::string passkey;  ///< only in the code reply
  std::string cs;       ///< only in the login reply

  static AccountReply Ok() { return {"ok", "", ""}; }
  static AccountReply No() { return {"no", "", ""}; }
  /// "ok" signed for this device: cs = Checksum of "ok" + device.
  static AccountReply LoginOk(std::string_view device, std::string_view salt);
  /// True when this is "ok" and its cs is the login signature for `device`.
  bool IsSignedLoginFor(std::string_view device, std::string_view salt) const;

  /// Compact JSON; empty fields are left out.
  std::string ToJson() const;
  /// Nothing when `text` is not a JSON object.
  static std::optional<AccountReply> Parse(std::string_view text);
};

}  // namespace kelvora::protocol
