// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry of the strings file: the texts of one Spanish key, by language code.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvora {

struct LocalizationString {
  /// Language code -> text, in the order the attributes were read (Save writes them back so).
  std::vector<std::pair<std::string, std::string>> localized;

  /// The text for `code`, or nullptr when the entry has none.
  const std::string* Find(std::string_view code) const {
    for (const auto& [language, text] : localized) {
      if (language == code) return &text;
    }
    return nullptr;
  }
  /// Adds `code` -> `text`; false (nothing changed) when the entry already has that code.
  bool Add(std::string code, std::string text) {
    if (Find(code) != nullptr) return false;
    localized.emplace_back(std::move(code), std::move(text));
    return true;
  }
};

}  // namespace kelvora
