// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-8 checks and Unicode normalization on utf8proc. Every function takes any bytes: invalid UTF-8
// is logged once per call and replaced by U+FFFD, so callers always get valid UTF-8 back.
#include <string>
#include <string_view>

namespace kelvora::platform {

class Unicode {
public:
  /// True when `text` is well-formed UTF-8 (no overlongs, surrogates or truncated sequences).
  static bool IsValidUtf8(std::string_view text);
  /// `text` with each invalid byte replaced by U+FFFD; valid input comes back unchanged, silently.
  static std::string Sanitize(std::string_view text);
  /// Characters (code points) in UTF-8 text; a stray continuation byte counts with the one before.
  static std::size_t CodePointCount(std::string_view text);
  /// Canonical decomposition (form D).
  static std::string Nfd(std::string_view text);
  /// Canonical composition (form C).
  static std::string Nfc(std::string_view text);
  /// Form D, then every non-spacing mark (category Mn) dropped, then form C: "Fácil" -> "Facil".
  static std::string StripMarks(std::string_view text);
};

}  // namespace kelvora::platform
