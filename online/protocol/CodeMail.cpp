// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/CodeMail.h"

namespace kelvora::protocol {

std::optional<std::string> CodeInMail(std::string_view mail) {
  const std::size_t start = mail.find("\r\n\r\n");
  for (std::size_t i = start == std::string_view::npos ? 0 : start; i < mail.size(); ++i) {
    std::size_t j = i;
    while (j < mail.size() && mail[j] >= '0' && mail[j] <= '9') ++j;
    if (j - i == 6) return std::string(mail.substr(i, 6));
    if (j > i) i = j;
  }
  return std::nullopt;
}

}  // namespace kelvora::protocol
