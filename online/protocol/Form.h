// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An HTML form: ordered name/value pairs, encoded as application/x-www-form-urlencoded.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvora::protocol {

class Form {
public:
  using Field = std::pair<std::string, std::string>;

  /// Fields keep the order in which they are added; that is their order in the body.
  void Add(std::string_view name, std::string_view value);
  void Add(std::string_view name, long long value);
  /// The value of the first field with this name, or nothing.
  std::optional<std::string_view> Find(std::string_view name) const;
  /// The value, or empty text when the field is absent.
  std::string Get(std::string_view name) const;
  const std::vector<Field>& Fields() const { return fields_; }

  /// `name=value` pairs joined by "&"; bytes other than letters, digits and "-._*" are written
  /// as %XX and spaces as "+".
  std::string Encode() const;
  /// Reads an encoded body. Returns nothing for a bad "%" escape, a field without "=" or an
  /// empty name, and for a name given twice (which field would count would be ambiguous).
  static std::optional<Form> Decode(std::string_view body);

  static std::string PercentEncode(std::string_view text);
  static std::optional<std::string> PercentDecode(std::string_view text);

private:
  std::vector<Field> fields_;
};

}  // namespace kelvora::protocol
