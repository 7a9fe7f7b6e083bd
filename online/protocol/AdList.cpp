// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/protocol/AdList.h"

#include <nlohmann/json.hpp>

#include "online/protocol/Fields.h"
#include "online/protocol/JsonReply.h"

namespace kelvora::protocol {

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

std::optional<AdList> AdList::Parse(std::string_view text) {
  auto parsed = json_reply::Object(text);
  if (!parsed) return std::nullopt;
  const nlohmann::json& j = *parsed;
  AdList out;
  if (auto it = j.find(reply::kPercentageToDisplay); it != j.end()) {
    if (!it->is_number()) return std::nullopt;
    out.percentageToDisplay = it->get<double>();
  }
  if (auto it = j.find(reply::kAds); it != j.end()) {
    if (!it->is_array()) return std::nullopt;
    for (const auto& e : *it) {
      if (!e.is_object()) return std::nullopt;
      Entry entry;
      auto img = e.find(reply::kImageUrl);
      auto link = e.find(reply::kClickedLinkUrl);
      if (img != e.end()) {
        if (!img->is_string()) return std::nullopt;
        entry.imageUrl = img->get<std::string>();
      }
      if (link != e.end()) {
        if (!link->is_string()) return std::nullopt;
        entry.clickedLinkUrl = link->get<std::string>();
      }
      out.ads.push_back(std::move(entry));
    }
  }
  return out;
}

}  // namespace kelvora::protocol
