// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends the device's queued analytics events to the analytics server in batches, at most one
// request at a time: a batch soon after start-up and then whenever events wait, every
// `interval` seconds of real time; after a failure it waits longer (up to ten minutes) and sends
// the same batch again. A batch is forgotten only once the server has answered {"result":"ok"}.
// The events carry no device id, account or address; the request carries nothing else.
#include <memory>
#include <string>

#include "platform/scene/EngineSystem.h"

namespace kelvora::platform {
class AnalyticsQueue;
}

namespace kelvora {

class AnalyticsUploader : public platform::EngineSystem {
public:
  /// `baseUrl`: "http://127.0.0.1:8470".
  AnalyticsUploader(std::shared_ptr<platform::AnalyticsQueue> queue, std::string baseUrl, float intervalSeconds = 30);
  ~AnalyticsUploader() override;

  void BeginFrame() override;
  /// Sends a batch now if none is in flight (tests, and before quitting).
  void SendNow();
  bool InFlight() const { return inFlight_; }

  static constexpr std::size_t kBatchSize = 200;

private:
  void Finished(const std::string& id, bool ok, const std::string& why);

  std::shared_ptr<platform::AnalyticsQueue> queue_;
  std::string url_;
  float interval_;
  double nextAt_;
  double backoff_;
  bool inFlight_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kelvora
