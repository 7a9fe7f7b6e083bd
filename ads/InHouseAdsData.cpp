#include "ads/InHouseAdsData.h"

#include <cctype>

#include "online/protocol/Fields.h"
#include "online/protocol/JsonReply.h"
#include "platform/base/Log.h"
#include "platform/scene/Random.h"

namespace kelvora {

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
  auto fail = [&](std::string why) -> std::optional<InHouseAdsData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string why;
  auto j = protocol::json_reply::Object(json, &why);
  if (!j) return fail(why);
  InHouseAdsData d;
  if (j->contains(protocol::reply::kPercentageToDisplay)) {
    auto p = protocol::json_reply::Number(*j, protocol::reply::kPercentageToDisplay);
    if (!p) return fail("percentageToDisplay is not a number");
    if (!(*p >= 0 && *p <= 1)) return fail("percentageToDisplay " + std::to_string(*p) + " is not between 0 and 1");
    d.percentageToDisplay = static_cast<float>(*p);
  }
  if (auto ads = j->find(protocol::reply::kAds); ads != j->end()) {
    if (!ads->is_array()) return fail("ads is not a list");
    for (const auto& a : *ads) {
      if (!a.is_object()) return fail("an ad is not an object");
      InHouseAd ad{protocol::json_reply::Text(a, protocol::reply::kImageUrl),
                   protocol::json_reply::Text(a, protocol::reply::kClickedLinkUrl)};
      if (ad.imageURL.empty()) {
        platform::Log::Warning("InHouseAdDisplayer: an ad without a picture is left out");
        continue;
      }
      if (!IsWebLink(ad.clickedLinkURL)) {
        platform::Log::Warning("InHouseAdDisplayer: an ad whose link is not http or https is left out: " +
                               ad.clickedLinkURL);
        continue;
      }
      d.ads.push_back(std::move(ad));
    }
  }
  return d;
}

bool InHouseAdsData::ShouldDisplayAdNowRandomize() const {
  if (ads.empty()) return false;
  return percentageToDisplay >= platform::Random::Value();
}

const InHouseAd* InHouseAdsData::GetAdToShown() const {
  return currentAdIndex < ads.size() ? &ads[currentAdIndex] : nullptr;
}

void InHouseAdsData::MarkAdAsShown() {
  if (ads.empty()) return;
  currentAdIndex = (currentAdIndex + 1) % ads.size();
}

}  // namespace kelvora
