// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Kelvora ad network: creatives of our own served by kelvora-server. A load posts the ad unit,
// the format, the child-directed tag and every extra of the request to the server's ad path
// (protocol::path::kAdServe), reads the picture's address from the reply and downloads it; nothing identifies the child or
// the device. Loaded creatives show in an overlay kept across scenes ("AdOverlay"): the banner
// along the bottom edge, the interstitial over the whole screen with its close button
// ("AdInterstitialCerrar"). A creative carries no link: nothing a child taps leaves the game.
// Every request has a time-out, so a silent server never holds anything up.
#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"

namespace kelvora {

/// `baseUrl`: the ads server's address ("http://127.0.0.1:8470").
std::unique_ptr<platform::AdNetworkBackend> MakeServerAdNetwork(std::string baseUrl);

/// Names of the overlay's objects, for scenes, tests and the bot.
namespace ad_overlay {
inline constexpr const char* kOverlay = "AdOverlay";
inline constexpr const char* kBanner = "AdBanner";
inline constexpr const char* kInterstitial = "AdInterstitial";
inline constexpr const char* kClose = "AdInterstitialCerrar";
}  // namespace ad_overlay

}  // namespace kelvora
