// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run's ad network and analytics, chosen from the settings file: "ads.base_url" (the ads
// server; empty, or "ads.network" = "none", means no network ads) and "analytics.enabled" and
// "analytics.base_url" (events kept in the device's queue and sent there; off, nothing is kept).
namespace kelvora::platform {
class Engine;
}

namespace kelvora {

/// Sets both up for `engine`'s run. The queue lives in the preferences database.
void StartAdsAndAnalytics(platform::Engine& engine);
/// Back to no network and no queue (the end of a run, tests).
void StopAdsAndAnalytics();

}  // namespace kelvora
