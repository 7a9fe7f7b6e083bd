// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "/kvuser/kv-mail.php": is there an account for this address? If so, mail it a code.
#include <optional>
#include <string>
#include <string_view>

#include "online/protocol/Form.h"

namespace kelvora::protocol {

struct MailRequest {
  std::string mail;
  std::string lang;
  std::string cs;  ///< as received; ToForm computes its own

  /// mail
  std::string ChecksumBase() const;
  bool ChecksumMatches(std::string_view salt) const;
  /// Fields in wire order: mail, cs, lang.
  Form ToForm(std::string_view salt) const;
  /// Nothing when a field is missing.
  static std::optional<MailRequest> FromForm(const Form& form);
};

}  // namespace kelvora::protocol
