// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-house ads list: how likely an ad is to be shown when asked (0 to 1) and the ads in the
// order they are shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora::protocol {

struct AdList {
  struct Entry {
    std::string imageUrl;
    std::string clickedLinkUrl;
    bool operator==(const Entry&) const = default;
  };

  double percentageToDisplay = 0.0;
  std::vector<Entry> ads;

  std::string ToJson() const;
  /// Nothing when the text is not a JSON object or a present field has the wrong type (`error`,
  /// when given, says which); a missing "ads" is an empty list.
  static std::optional<AdList> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace kelvora::protocol
