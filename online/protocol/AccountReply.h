// SPDX-License-Identifier: GPL-3.0-or-later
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
  /// Why a "no" was given, when it is not the request's answer: "checksum" when the request's
  /// checksum did not match the server's salt. Older servers leave it out.
  std::string reason;

  static AccountReply Ok() { return {"ok", "", "", ""}; }
  static AccountReply No() { return {"no", "", "", ""}; }
  /// "no", because the request's checksum was made with another salt.
  static AccountReply RefusedChecksum() { return {"no", "", "", std::string(kReasonChecksum)}; }
  static constexpr std::string_view kReasonChecksum = "checksum";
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
