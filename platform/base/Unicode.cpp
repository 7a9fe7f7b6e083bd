// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Unicode.h"

#include <cstdlib>
#include <utf8proc.h>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Validates, repairs and normalizes UTF-8 by stepping through it with utf8proc. The normalizing
// methods go through Map, which first has Valid replace broken bytes, because utf8proc_map fails
// on malformed input. IsValidUtf8, Sanitize and StripMarks share the same walk: decode one code
// point, then advance by the bytes it took.
const auto* Bytes(std::string_view text) { return reinterpret_cast<const utf8proc_uint8_t*>(text.data()); }

void AppendCodepoint(std::string& out, utf8proc_int32_t cp) {
  // Four bytes is the longest UTF-8 form of a code point.
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Valid UTF-8 for the normalizers; warns once when something had to be replaced.
std::string Valid(std::string_view text, const char* operation) {
  if (Unicode::IsValidUtf8(text)) return std::string(text);
  Log::Warning(std::string("Unicode: invalid UTF-8 given to ") + operation +
               ", invalid bytes replaced by U+FFFD");
  return Unicode::Sanitize(text);
}

std::string Map(std::string_view text, int options, const char* operation) {
  std::string valid = Valid(text, operation);
  if (valid.empty()) return valid;
  utf8proc_uint8_t* out = nullptr;
  utf8proc_ssize_t n = utf8proc_map(Bytes(valid), static_cast<utf8proc_ssize_t>(valid.size()), &out,
                                    static_cast<utf8proc_option_t>(options));
  // A negative count is an error code and no buffer is handed over; the caller gets the repaired
  // but unnormalized text.
  if (n < 0) {
    Log::Warning(std::string("Unicode: ") + operation + " failed: " + utf8proc_errmsg(n));
    return valid;
  }
  std::string result(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
  // utf8proc_map allocates the result with malloc, so it must be freed here, after the copy.
  std::free(out);
  return result;
}

}  // namespace

bool Unicode::IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(Bytes(text) + i, static_cast<utf8proc_ssize_t>(text.size() - i), &cp);
    if (n <= 0) return false;
    i += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Unicode::Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(Bytes(text) + i, static_cast<utf8proc_ssize_t>(text.size() - i), &cp);
    if (n <= 0) {
      AppendCodepoint(out, 0xFFFD);
      // Advances a single byte, so decoding resumes at the very next one: E2 82 41, a cut-off
      // sequence before "A", gives two U+FFFD and then "A".
      ++i;
    } else {
      out.append(text.substr(i, static_cast<std::size_t>(n)));
      i += static_cast<std::size_t>(n);
    }
  }
  return out;
}

std::string Unicode::Nfd(std::string_view text) {
  return Map(text, UTF8PROC_STABLE | UTF8PROC_DECOMPOSE, "Nfd");
}

std::string Unicode::Nfc(std::string_view text) {
  return Map(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE, "Nfc");
}

std::string Unicode::StripMarks(std::string_view text) {
  std::string decomposed = Map(text, UTF8PROC_STABLE | UTF8PROC_DECOMPOSE, "StripMarks");
  std::string kept;
  kept.reserve(decomposed.size());
  std::size_t i = 0;
  while (i < decomposed.size()) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(Bytes(decomposed) + i,
                                          static_cast<utf8proc_ssize_t>(decomposed.size() - i), &cp);
    if (n <= 0) break;  // cannot happen: Map returns valid UTF-8
    // "á" arrives as "a" plus U+0301; the second is category Mn and is dropped.
    if (utf8proc_category(cp) != UTF8PROC_CATEGORY_MN) AppendCodepoint(kept, cp);
    i += static_cast<std::size_t>(n);
  }
  // Recomposes what the decomposition split without losing a mark, such as Hangul syllables.
  return Nfc(kept);
}

std::size_t Unicode::CodePointCount(std::string_view text) {
  std::size_t n = 0;
  // Counts the bytes that do not have the continuation form 10xxxxxx: "Fácil" has 6 bytes, one of
  // them a continuation, so 5.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace kelvora::platform
