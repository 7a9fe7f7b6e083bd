// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/FormEncoding.h"

namespace kelvora::platform {

// Encodes text for a form body one byte at a time, appending to what `out` already holds.
void AppendFormEncoded(std::string& out, std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.reserve(out.size() + text.size());
  // unsigned keeps bytes above 127 positive, so c >> 4 is a valid index: 0xC3 becomes %C3.
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    }
  }
}

}  // namespace kelvora::platform
