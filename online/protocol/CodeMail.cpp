// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/CodeMail.h"

namespace kelvora::protocol {

namespace {

// Where the body starts: after the first empty line, whether lines end in CRLF or in LF alone;
// the whole text when there is none.
std::size_t BodyStart(std::string_view mail) {
  for (std::size_t at = mail.find('\n'); at != std::string_view::npos; at = mail.find('\n', at + 1)) {
    std::size_t next = at + 1;
    if (next < mail.size() && mail[next] == '\r') ++next;
    if (next < mail.size() && mail[next] == '\n') return next + 1;
  }
  return 0;
}

}  // namespace

std::optional<std::string> CodeInMail(std::string_view mail) {
  for (std::size_t i = BodyStart(mail); i < mail.size(); ++i) {
    std::size_t j = i;
    while (j < mail.size() && mail[j] >= '0' && mail[j] <= '9') ++j;
    if (j - i == 6) return std::string(mail.substr(i, 6));
    if (j > i) i = j;
  }
  return std::nullopt;
}

}  // namespace kelvora::protocol
