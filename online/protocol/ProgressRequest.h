// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "/kvuser/kv-progress.php": a signed-in device offering its progress record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/protocol/Form.h"

namespace kelvora::protocol {

struct ProgressRequest {
  std::string mail;
  std::string passkey;
  std::string device;
  std::int32_t app = 0;
  std::string progress;   ///< a ProgressRecord's JSON text, as sent
  std::string timestamp;  ///< Unix seconds of the last local change, decimal; may be empty
  bool setup = true;      ///< the device has not synchronised yet
  std::string cs;         ///< as received

  /// mail + passkey + device + app + progress + timestamp + "true" / "false"
  std::string ChecksumBase() const;
  bool ChecksumMatches(std::string_view salt) const;
  /// Fields in wire order: mail, passkey, device, app, progress, timestamp, setup, cs.
  Form ToForm(std::string_view salt) const;
  /// Nothing when a field is missing, "app" is not a plain decimal number or "setup" is not
  /// "true" / "false".
  static std::optional<ProgressRequest> FromForm(const Form& form);
};

}  // namespace kelvora::protocol
