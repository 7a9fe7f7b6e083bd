// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ad unit identifiers of every store build, from the settings file ("ads.android_banner_id"
// ...). This desktop build reads the Android pair, as the store builds for phones do.
#include <string>

namespace kelvora {

struct AdsSettings {
  std::string AndroidBannerId, AndroidInterstitialId, AndroidRewardVideoId;
  std::string AmazonBannerId, AmazonInterstitialId, AmazonRewardVideoId;
  std::string iOSBannerId, iOSInterstitialId, iOSRewardVideoId;

  /// The values of the settings file (empty where a key is missing).
  static AdsSettings FromSettings();
};

}  // namespace kelvora
