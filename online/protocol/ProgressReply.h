// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON reply of the progress request: "ok", or "update" with the server's copy, signed.
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::protocol {

struct ProgressReply {
  std::string result;
  std::string progress;   ///< with "update": a ProgressRecord's JSON text
  std::string timestamp;  ///< with "update": the server's time stamp for it, decimal text
  std::string cs;         ///< with "update": Checksum of progress + timestamp + device

  static ProgressReply Ok() { return {"ok", "", "", ""}; }
  static ProgressReply No() { return {"no", "", "", ""}; }
  static ProgressReply Update(std::string_view progress, std::string_view timestamp,
                              std::string_view device, std::string_view salt);
  /// True when this is "update" and its cs is the signature for `device`.
  bool IsSignedUpdateFor(std::string_view device, std::string_view salt) const;

  /// Compact JSON; empty fields are left out.
  std::string ToJson() const;
  /// Nothing when `text` is not a JSON object; absent or non-text fields read as empty text.
  static std::optional<ProgressReply> Parse(std::string_view text);
};

}  // namespace kelvora::protocol
