// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "/kvuser/kv-login.php" and "/kvuser/kv-unlink.php": a device proving its link with its passkey.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/protocol/Form.h"

namespace kelvora::protocol {

struct PasskeyRequest {
  std::string mail;
  std::string passkey;
  std::string device;
  std::int32_t app = 0;
  std::string cs;  ///< as received

  /// mail + passkey + device + app (decimal)
  std::string ChecksumBase() const;
  bool ChecksumMatches(std::string_view salt) const;
  /// Fields in wire order: mail, passkey, device, app, cs.
  Form ToForm(std::string_view salt) const;
  /// Nothing when a field is missing or "app" is not a plain decimal number.
  static std::optional<PasskeyRequest> FromForm(const Form& form);
};

}  // namespace kelvora::protocol
