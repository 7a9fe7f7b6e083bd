// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/AdList.h"

#include <nlohmann/json.hpp>

#include "online/protocol/Fields.h"
#include "online/protocol/JsonReply.h"

namespace kelvora::protocol {

// Writes the ads list as JSON and reads it back, keeping the ads in order. Reading is stricter
// than the json_reply helpers it uses: the first member of a wrong type rejects the whole list,
// and the caller gets the reason if it asked for one.
std::string AdList::ToJson() const {
  nlohmann::ordered_json j;
  j[std::string(reply::kPercentageToDisplay)] = percentageToDisplay;
  auto list = nlohmann::ordered_json::array();
  for (const auto& ad : ads) {
    nlohmann::ordered_json e;
    e[std::string(reply::kImageUrl)] = ad.imageUrl;
    e[std::string(reply::kClickedLinkUrl)] = ad.clickedLinkUrl;
    list.push_back(std::move(e));
  }
  j[std::string(reply::kAds)] = std::move(list);
  return j.dump();
}

std::optional<AdList> AdList::Parse(std::string_view text, std::string* error) {
  // Writes `error` on failure only, so after a successful parse it still holds what the caller had
  // in it.
  auto fail = [&](std::string why) -> std::optional<AdList> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string why;
  auto parsed = json_reply::Object(text, &why);
  if (!parsed) return fail(why);
  const nlohmann::json& j = *parsed;
  AdList out;
  if (j.contains(reply::kPercentageToDisplay)) {
    auto p = json_reply::Number(j, reply::kPercentageToDisplay);
    if (!p) return fail("percentageToDisplay is not a number");
    out.percentageToDisplay = *p;
  }
  if (auto it = j.find(reply::kAds); it != j.end()) {
    if (!it->is_array()) return fail("ads is not a list");
    for (const auto& e : *it) {
      if (!e.is_object()) return fail("an ad is not an object");
      // Text reads a missing member and one of another type alike as empty, so the type is tested
      // here first. An ad without "imageURL" passes with an empty address, while "imageURL": null
      // fails the list.
      for (auto key : {reply::kImageUrl, reply::kClickedLinkUrl})
        if (e.contains(key) && !e.find(key)->is_string()) return fail(std::string(key) + " is not a text");
      out.ads.push_back({json_reply::Text(e, reply::kImageUrl), json_reply::Text(e, reply::kClickedLinkUrl)});
    }
  }
  return out;
}

}  // namespace kelvora::protocol
