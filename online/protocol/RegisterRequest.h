// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "/kvuser/kv-reg.php": create an account for this address and mail it a code.
#include <optional>
#include <string>
#include <string_view>

#include "online/protocol/Form.h"

namespace kelvora::protocol {

struct RegisterRequest {
  std::string mail;
  bool acceptsPrivacy = false;
  std::string lang;
  std::string cs;  ///< as received

  /// mail + "true" / "false"
  std::string ChecksumBase() const;
  bool ChecksumMatches(std::string_view salt) const;
  /// Fields in wire order: mail, accepts_privacy, cs, lang.
  Form ToForm(std::string_view salt) const;
  /// Nothing when a field is missing or "accepts_privacy" is not "true" / "false".
  static std::optional<RegisterRequest> FromForm(const Form& form);
};

}  // namespace kelvora::protocol
