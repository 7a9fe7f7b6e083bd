// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard Base64 (RFC 4648 alphabet, with "=" padding, no line breaks), on OpenSSL's block
// codec (implemented beside the hashes in Hash.cpp).
#include <optional>
#include <string>
#include <string_view>

namespace kelvora::platform {

class Base64 {
public:
  static std::string Encode(std::string_view bytes);
  /// Decodes padded Base64; returns nothing for any character outside the alphabet, a wrong
  /// length or misplaced padding.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace kelvora::platform
