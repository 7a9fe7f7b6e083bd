// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run-long ad objects the start-up scene makes: "AdManager" (the ad network's banner and
// interstitials) and "InHouseAdDisplayer" with its full-screen view ("InHouseAdView": the ad's
// picture, an install button and a close button).
namespace kelvora::platform {
class Scene;
}

namespace kelvora {

struct AdsTemplate {
  static void Create(platform::Scene& scene);
};

}  // namespace kelvora
