// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/FieldCheck.h"

#include <charconv>
#include <string>

namespace kelvora::protocol {

// Checks the shape of received values before they are used, by length and by character. The number
// parsers build on each other: ParseDecimal checks digits and 64-bit range, and
// ParseCanonicalInt32 narrows its result.
bool FieldCheck::IsMailAddress(std::string_view text) {
  if (text.size() < 3 || text.size() > 254 || !IsUtf8(text)) return false;
  // The bytes are read as unsigned because those of non-ASCII UTF-8 letters would be negative in a
  // signed char and count as control characters.
  for (unsigned char c : text)
    if (c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == ',' || c == ';' || c == '"' ||
        c == '\\')
      return false;
  auto at = text.find('@');
  if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos)
    return false;
  auto domain = text.substr(at + 1);
  auto dot = domain.find('.');
  return !domain.empty() && dot != std::string_view::npos && dot != 0 && domain.back() != '.';
}

bool FieldCheck::IsDeviceId(std::string_view text) {
  if (text.size() != 40) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool FieldCheck::IsCode(std::string_view text) {
  if (text.size() != 6) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<std::int64_t> FieldCheck::ParseDecimal(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
  // The largest 64-bit value has 19 digits, so longer text is refused, even when it is only padded
  // with zeros.
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::int64_t value = 0;
  // Parses `text` with its sign, so the lowest negative value fits too. Nineteen digits can still
  // overflow, as 9999999999999999999 does, and that comes back as an error.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> FieldCheck::ParseCanonicalInt32(std::string_view text) {
  auto value = ParseDecimal(text);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  // Writing the number back exposes other spellings: "02" gives "2" and "-0" gives "0", so both
  // are refused.
  if (std::to_string(*value) != text) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<bool> FieldCheck::ParseFlag(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

}  // namespace kelvora::protocol
