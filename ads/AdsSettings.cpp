// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AdsSettings.h"

#include "platform/base/Settings.h"

namespace kelvora {

// Copies the ad unit ids from the settings into one AdsSettings value, which AdManager uses when
// both its own Android ids are empty.
AdsSettings AdsSettings::FromSettings() {
  // Adds the shared prefix, so "android_banner_id" is looked up as "ads.android_banner_id".
  auto get = [](const char* key) { return platform::Settings::GetString(std::string("ads.") + key, ""); };
  AdsSettings s;
  s.AndroidBannerId = get("android_banner_id");
  s.AndroidInterstitialId = get("android_interstitial_id");
  s.AndroidRewardVideoId = get("android_reward_video_id");
  s.AmazonBannerId = get("amazon_banner_id");
  s.AmazonInterstitialId = get("amazon_interstitial_id");
  s.AmazonRewardVideoId = get("amazon_reward_video_id");
  s.iOSBannerId = get("ios_banner_id");
  s.iOSInterstitialId = get("ios_interstitial_id");
  s.iOSRewardVideoId = get("ios_reward_video_id");
  return s;
}

}  // namespace kelvora
