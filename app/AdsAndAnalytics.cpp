// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AdsAndAnalytics.h"

#include <memory>

#include "platform/ads/AdNetwork.h"
#include "ads/ServerAdNetwork.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/scene/Engine.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/AnalyticsSink.h"
#include "ads/AnalyticsUploader.h"
#include "platform/services/Preferences.h"
#include "platform/services/PreferencesStore.h"

namespace kelvora {
namespace {

// Holds the queue between start and stop, because the sink is given only a raw pointer to it.
std::shared_ptr<platform::AnalyticsQueue>& Queue() {
  static std::shared_ptr<platform::AnalyticsQueue> queue;
  return queue;
}

}  // namespace

void StartAdsAndAnalytics(platform::Engine& engine) {
  using platform::Settings;
  const std::string adsBase = Settings::GetString("ads.base_url", "");
  // Either setting alone is enough to turn network ads off: an empty address gives the null
  // network even when "ads.network" is "server".
  if (adsBase.empty() || Settings::GetString("ads.network", "server") == "none")
    platform::AdNetwork::Use(platform::MakeNullAdNetwork());
  else
    platform::AdNetwork::Use(MakeServerAdNetwork(adsBase));

  if (!Settings::GetBool("analytics.enabled", true)) {
    platform::AnalyticsSink::SetEnabled(false);
    platform::Log::Info("Analytics: off; no event is kept or sent");
    return;
  }
  platform::AnalyticsSink::SetEnabled(true);
  const auto& file = platform::Preferences::Instance().File();
  // Without a preferences file the queue opens on ":memory:", SQLite's name for a database in
  // memory, so its events do not outlast the process.
  Queue() = platform::AnalyticsQueue::Open(file.empty() ? std::filesystem::path(":memory:") : file);
  // When the queue cannot be opened, the run goes on with neither a queue for the sink nor an
  // uploader.
  if (!Queue()) return;
  platform::AnalyticsSink::UseQueue(Queue().get());
  const std::string base = Settings::GetString("analytics.base_url", "");
  if (base.empty()) {
    platform::Log::Info("Analytics: no server set; events stay on the device");
    return;
  }
  engine.AddSystem(std::make_unique<AnalyticsUploader>(Queue(), base));
}

void StopAdsAndAnalytics() {
  // The sink lets go of its raw pointer before the queue is released; the other way round it could
  // be left pointing at a destroyed queue.
  platform::AnalyticsSink::UseQueue(nullptr);
  Queue().reset();
  platform::AdNetwork::Use(nullptr);
}

}  // namespace kelvora
