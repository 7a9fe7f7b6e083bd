// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shape checks for values that arrive in forms and replies. None of them throws.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/Unicode.h"

namespace kelvora::protocol {

class FieldCheck {
public:
  /// Well-formed UTF-8: no overlong forms, surrogates or code points above U+10FFFF (the one
  /// check, platform::Unicode on utf8proc).
  static bool IsUtf8(std::string_view text) { return platform::Unicode::IsValidUtf8(text); }
  /// A plausible e-mail address: valid UTF-8, 3 to 254 bytes, one "@" with text on both sides, a
  /// dot in the domain, no spaces or control characters.
  static bool IsMailAddress(std::string_view text);
  /// A device identifier as the game sends it: 40 lower-case hexadecimal digits.
  static bool IsDeviceId(std::string_view text);
  /// A one-time code: exactly six ASCII digits.
  static bool IsCode(std::string_view text);
  /// Optional "-" and 1 to 19 ASCII digits that fit a signed 64-bit number.
  static std::optional<std::int64_t> ParseDecimal(std::string_view text);
  /// A 32-bit number written exactly as its decimal text ("2", "-7"; not "02", "+2", " 2").
  static std::optional<std::int32_t> ParseCanonicalInt32(std::string_view text);
  /// "true" or "false", lower case; anything else is nothing.
  static std::optional<bool> ParseFlag(std::string_view text);
};

}  // namespace kelvora::protocol
