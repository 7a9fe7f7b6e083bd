// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "/kvuser/kv-otp.php": the one-time code typed on this device; a right one earns a passkey.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/protocol/Form.h"

namespace kelvora::protocol {

struct CodeRequest {
  std::string mail;
  std::string otp;
  std::string device;  ///< Checksum::DeviceId of the platform's device id
  std::string model;
  std::int32_t app = 0;
  std::string cs;  ///< as received

  /// mail + otp + device + app (decimal); the model is not covered.
  std::string ChecksumBase() const;
  bool ChecksumMatches(std::string_view salt) const;
  /// Fields in wire order: mail, otp, device, model, app, cs.
  Form ToForm(std::string_view salt) const;
  /// Nothing when a field is missing or "app" is not a plain decimal number.
  static std::optional<CodeRequest> FromForm(const Form& form);
};

}  // namespace kelvora::protocol
