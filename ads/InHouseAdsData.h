// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ads server's list of cross-promotion ads: how likely one is shown when asked, and the ads
// in the order they are shown, each a picture and the page its install button opens.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

struct InHouseAd {
  std::string imageURL;
  std::string clickedLinkURL;
};

struct InHouseAdsData {
  /// 0 to 1: the chance that an ad shows when a caller asks.
  float percentageToDisplay = 0;
  std::vector<InHouseAd> ads;
  /// The next ad to show; 0 at each start of the app.
  std::size_t currentAdIndex = 0;

  /// Reads the server's JSON. nullopt, with `error` set, when it is not a list of ads: not JSON,
  /// not an object, a percentage that is not a number from 0 to 1, or ads that are not objects.
  /// Ads without a picture address are left out (logged); a missing "ads" is an empty list.
  static std::optional<InHouseAdsData> Parse(std::string_view json, std::string* error);

  /// An http or https address without control characters.
  static bool IsWebLink(std::string_view url);

  bool ShouldDisplayAdNowRandomize() const;
  /// The ad at currentAdIndex, or none.
  const InHouseAd* GetAdToShown() const;
  void MarkAdAsShown();
};

}  // namespace kelvora
