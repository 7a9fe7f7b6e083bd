// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Unicode.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"

using namespace kelvora::platform;

namespace {
// Checks the UTF-8 helpers: conversion between composed and decomposed forms, removal of
// diacritics, and replacement of invalid bytes. The two constants spell one word in both forms, so
// each is the expected result of converting the other.
const std::string kFacilComposed = "F\xC3\xA1" "cil";   // "Fácil" with U+00E1
// The literals break off before "cil" because a hex escape swallows every hex digit after it, and
// c is one.
const std::string kFacilDecomposed = "Fa\xCC\x81" "cil";  // "Fácil" with a + U+0301
}  // namespace

TEST(Unicode, NormalFormsConvertBothWays) {
  EXPECT_EQ(Unicode::Nfd(kFacilComposed), kFacilDecomposed);
  EXPECT_EQ(Unicode::Nfc(kFacilDecomposed), kFacilComposed);
  EXPECT_EQ(Unicode::Nfc(kFacilComposed), kFacilComposed);
  EXPECT_EQ(Unicode::Nfd(""), "");
}

TEST(Unicode, StripMarksRemovesDiacriticsOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {kFacilComposed, "Facil"},
      {kFacilDecomposed, "Facil"},
      {"Espa\xC3\xB1" "a \xC3\x87" "a", "Espana Ca"},           // ñ, Ç
      {"\xC3\x98lst", "\xC3\x98lst"},                            // Ø has no decomposition: kept
      {"\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80"},  // Hangul recomposes unchanged
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // CJK untouched
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Unicode::StripMarks(c.in), c.out) << c.in;
}

TEST(Unicode, InvalidBytesAreReplacedWithAWarning) {
  const std::string cases[] = {
      std::string("a\xFF" "b"),      // byte never valid
      std::string("a\xC3"),          // truncated sequence
      std::string("\xC0\xAF"),       // overlong '/'
      std::string("\xED\xA0\x80"),   // UTF-16 surrogate
  };
  for (const auto& bad : cases) {
    EXPECT_FALSE(Unicode::IsValidUtf8(bad));
    // A fresh capture for each input, so a warning logged for an earlier one cannot satisfy the
    // check below.
    LogCapture capture;
    std::string out = Unicode::Nfc(bad);
    EXPECT_TRUE(Unicode::IsValidUtf8(out));
    // EF BF BD is U+FFFD, the replacement character.
    EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "invalid UTF-8"));
    EXPECT_TRUE(Unicode::IsValidUtf8(Unicode::StripMarks(bad)));
  }
  // One bad byte becomes one replacement character, and the letters on both sides stay.
  EXPECT_EQ(Unicode::Sanitize("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_TRUE(Unicode::IsValidUtf8(kFacilComposed));
}
