// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/AdsCatalog.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "online/protocol/Fields.h"
#include "online/protocol/Paths.h"
#include "platform/base/Log.h"

namespace kelvora::server {

using platform::Log;

namespace {

// Builds the in-house ad list and the pictures behind it from a JSON file. Load lets an ad into
// the list only after its picture name has passed IsPlainPictureName and the file has been read,
// so a listed address has its bytes in pictures_. ListFor then answers with the list for one game,
// and FindPicture looks a name up in the map without touching the disk.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool AdsCatalog::IsPlainPictureName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  int dots = 0;
  for (char c : name) {
    // No slash or backslash gets through, so a name joined to the pictures folder cannot lead out
    // of it.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!ok) return false;
    dots += c == '.';
  }
  // "cat.png" passes; "cat.min.png" has two dots and "cat.PNG" the wrong case, so both fail.
  return dots == 1 && (EndsWith(name, ".svg") || EndsWith(name, ".png"));
}

AdsCatalog AdsCatalog::Load(const std::string& adsFile, const std::string& publicBaseUrl) {
  AdsCatalog catalog;
  if (adsFile.empty()) {
    Log::Warning("Ads: no ads file set, the ads list is empty");
    return catalog;
  }
  auto text = ReadFile(adsFile);
  if (!text) {
    Log::Warning("Ads: cannot read the ads file " + adsFile + ", the ads list is empty");
    return catalog;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value instead of a throw.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Ads: the ads file " + adsFile + " is not a JSON object, the ads list is empty");
    return catalog;
  }
  auto pct = j.find(protocol::reply::kPercentageToDisplay);
  if (pct != j.end() && pct->is_number()) {
    // Held to the range 0 to 1: 1.5 in the file becomes 1.0, and -0.2 becomes 0.0.
    catalog.list_.percentageToDisplay = std::clamp(pct->get<double>(), 0.0, 1.0);
  } else {
    Log::Warning("Ads: percentageToDisplay missing in " + adsFile + ", using 0");
  }
  // For "conf/ads.json" this is "conf/pictures", whatever the working directory adds in front.
  auto folder = std::filesystem::path(adsFile).parent_path() / "pictures";
  auto ads = j.find("ads");
  if (ads == j.end() || !ads->is_array()) {
    Log::Warning("Ads: no ads in " + adsFile);
    return catalog;
  }
  std::string base = publicBaseUrl + std::string(protocol::path::kInHouseAdPictures);
  for (const auto& ad : *ads) {
    if (!ad.is_object() || !ad.contains("picture") || !ad["picture"].is_string() || !ad.contains("link") ||
        !ad["link"].is_string()) {
      Log::Error("Ads: an ad without a picture or link in " + adsFile + " was left out");
      continue;
    }
    std::string name = ad["picture"].get<std::string>();
    if (!IsPlainPictureName(name)) {
      Log::Error("Ads: the picture name \"" + name + "\" is not a plain file name; ad left out");
      continue;
    }
    auto bytes = ReadFile(folder / name);
    if (!bytes) {
      Log::Error("Ads: cannot read the picture " + (folder / name).string() + "; ad left out");
      continue;
    }
    // Two ads may name the same picture: the map keeps one entry for it, while both ads stay in
    // the list with their own links.
    catalog.pictures_[name] = Picture{EndsWith(name, ".svg") ? "image/svg+xml" : "image/png", std::move(*bytes)};
    catalog.list_.ads.push_back({base + name, ad["link"].get<std::string>()});
  }
  Log::Info("Ads: " + std::to_string(catalog.list_.ads.size()) + " ads loaded from " + adsFile);
  return catalog;
}

protocol::AdList AdsCatalog::ListFor(const std::string& game) const {
  if (game != protocol::kAdsGameName) return {};
  return list_;
}

const AdsCatalog::Picture* AdsCatalog::FindPicture(const std::string& name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace kelvora::server
