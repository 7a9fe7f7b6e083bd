// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/Form.h"

#include "platform/base/FormEncoding.h"

#include <unordered_set>

namespace kelvora::protocol {
namespace {

// Encodes and decodes form bodies over one ordered list of fields. Decode splits the raw text into
// pairs and names before undoing the escapes, which relies on this digit reader's -1 to spot a bad
// one. Add does not look for duplicates, whereas Decode refuses them.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void Form::Add(std::string_view name, std::string_view value) {
  fields_.emplace_back(std::string(name), std::string(value));
}

void Form::Add(std::string_view name, long long value) { Add(name, std::to_string(value)); }

std::optional<std::string_view> Form::Find(std::string_view name) const {
  // The view returned points into the stored field, so it must not outlive the form or be kept
  // across a later Add.
  for (const auto& [n, v] : fields_)
    if (n == name) return std::string_view(v);
  return std::nullopt;
}

std::string Form::Get(std::string_view name) const {
  auto v = Find(name);
  return v ? std::string(*v) : std::string();
}

std::string Form::PercentEncode(std::string_view text) {
  std::string out;
  platform::AppendFormEncoded(out, text);
  return out;
}

std::optional<std::string> Form::PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must lie inside the text: "%4" fails, while "%41" gives 4 << 4 | 1 = 65, the
      // letter "A".
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = HexValue(text[i + 1]);
      int lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi << 4 | lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Form::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // Even a field with empty name and value writes "=", so `out` is empty only before the first
    // field.
    if (!out.empty()) out += '&';
    out += PercentEncode(name);
    out += '=';
    out += PercentEncode(value);
  }
  return out;
}

std::optional<Form> Form::Decode(std::string_view body) {
  Form form;
  std::unordered_set<std::string> seen;
  while (!body.empty()) {
    auto amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    // Without a further "&" the rest is the last pair, and emptying `body` ends the loop. Empty
    // pairs are skipped, so "a=1&&b=2" holds two fields.
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    // Only the first "=" separates, so "a=b=c" has the value "b=c". An escaped "%3D" or "%26" is
    // still encoded at this point and stays part of its name or value.
    auto eq = pair.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    auto name = PercentDecode(pair.substr(0, eq));
    auto value = PercentDecode(pair.substr(eq + 1));
    if (!name || !value || name->empty()) return std::nullopt;
    // Decoded names are compared, so "a" and "%61" count as the same name given twice.
    if (!seen.insert(*name).second) return std::nullopt;
    form.fields_.emplace_back(std::move(*name), std::move(*value));
  }
  return form;
}

}  // namespace kelvora::protocol
