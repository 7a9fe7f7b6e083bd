// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/InHouseAdsData.h"

#include <cctype>

#include "online/protocol/AdList.h"
#include "platform/base/Log.h"
#include "platform/scene/Random.h"

namespace kelvora {

// Turns the server's JSON into a checked list of ads and walks through it in a circle. Parse
// rejects a bad list as a whole but drops single bad ads, using IsWebLink on their links. The
// other methods draw the chance of showing, give the ad at the current index and move that index
// on.
bool InHouseAdsData::IsWebLink(std::string_view url) {
  auto starts = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  if (!starts("http://") && !starts("https://")) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<InHouseAdsData> InHouseAdsData::Parse(std::string_view json, std::string* error) {
  std::string why;
  auto list = protocol::AdList::Parse(json, &why);
  if (!list && why.empty()) why = "the list does not read";
  // Written as a negated range so that a NaN, which fails both comparisons, is refused along with
  // 1.5 or -0.1.
  if (list && !(list->percentageToDisplay >= 0 && list->percentageToDisplay <= 1))
    why = "percentageToDisplay " + std::to_string(list->percentageToDisplay) + " is not between 0 and 1";
  if (!list || !why.empty()) {
    if (error) *error = std::move(why);
    return std::nullopt;
  }
  InHouseAdsData d;
  d.percentageToDisplay = static_cast<float>(list->percentageToDisplay);
  for (auto& entry : list->ads) {
    if (entry.imageUrl.empty()) {
      platform::Log::Warning("InHouseAdDisplayer: an ad without a picture is left out");
      continue;
    }
    if (!IsWebLink(entry.clickedLinkUrl)) {
      platform::Log::Warning("InHouseAdDisplayer: an ad whose link is not http or https is left out: " +
                             entry.clickedLinkUrl);
      continue;
    }
    d.ads.push_back({std::move(entry.imageUrl), std::move(entry.clickedLinkUrl)});
  }
  return d;
}

bool InHouseAdsData::ShouldDisplayAdNowRandomize() const {
  if (ads.empty()) return false;
  // With 0.25, a draw of 0.2 shows an ad and a draw of 0.3 does not.
  return percentageToDisplay >= platform::Random::Value();
}

const InHouseAd* InHouseAdsData::GetAdToShown() const {
  // The bound also covers an empty list. The pointer goes into ads, so it holds only while that
  // vector is unchanged.
  return currentAdIndex < ads.size() ? &ads[currentAdIndex] : nullptr;
}

void InHouseAdsData::MarkAdAsShown() {
  if (ads.empty()) return;
  // With three ads the index runs 0, 1, 2, 0; an empty list has returned above, as a modulo by
  // zero is undefined.
  currentAdIndex = (currentAdIndex + 1) % ads.size();
}

}  // namespace kelvora
