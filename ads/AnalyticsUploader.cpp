// SPDX-License-Identifier: GPL-3.0-or-later
#include "ads/AnalyticsUploader.h"

#include <algorithm>

#include "online/protocol/Fields.h"
#include "online/protocol/JsonReply.h"
#include "online/protocol/Paths.h"
#include "platform/base/Log.h"
#include "platform/scene/Time.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/HttpClient.h"

namespace kelvora {

using namespace platform;

namespace {
// Drains the analytics queue to the server over HTTP. BeginFrame waits for nextAt_ and calls
// SendNow, which posts one batch and sets inFlight_. The reply lands in Finished, which clears
// that flag, acknowledges the batch on success only, and picks the time of the next one.
constexpr double kFirstDelay = 2;
constexpr double kMaxBackoff = 600;
constexpr int kTimeoutSeconds = 15;
}  // namespace

AnalyticsUploader::AnalyticsUploader(std::shared_ptr<AnalyticsQueue> queue, std::string baseUrl,
                                     float intervalSeconds)
    : queue_(std::move(queue)), interval_(intervalSeconds), nextAt_(kFirstDelay), backoff_(intervalSeconds) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  url_ = baseUrl + std::string(protocol::path::kAnalyticsBatch);
}

// The reply handler captures this, so it checks the flag before touching any member.
AnalyticsUploader::~AnalyticsUploader() { *alive_ = false; }

void AnalyticsUploader::BeginFrame() {
  if (inFlight_ || Time::RealtimeSinceStartup() < nextAt_) return;
  SendNow();
}

void AnalyticsUploader::SendNow() {
  if (inFlight_) return;
  // Set before the queue is asked, so an empty queue is looked at again after a full interval and
  // not on the next frame.
  nextAt_ = Time::RealtimeSinceStartup() + interval_;
  auto batch = queue_->NextBatch(kBatchSize);
  if (!batch) return;
  inFlight_ = true;
  HttpOptions opts;
  opts.timeoutSeconds = kTimeoutSeconds;
  opts.maxBodyBytes = 4096;
  std::weak_ptr<bool> alive = alive_;
  HttpClient::Shared().PostForm(url_, {{std::string(protocol::field::kBatch), batch->json}}, opts,
                                [this, alive, id = batch->id](const HttpResult& r) {
    if (auto a = alive.lock(); !a || !*a) return;
    if (!r.Succeeded()) return Finished(id, false, r.error.empty() ? "no reply" : r.error);
    // A reply that arrives but does not say ok counts as a failure too, so the batch stays
    // unacknowledged.
    const bool ok = protocol::json_reply::Result(r.body) == protocol::result::kOk;
    Finished(id, ok, ok ? "" : "unexpected reply");
  });
}

void AnalyticsUploader::Finished(const std::string& id, bool ok, const std::string& why) {
  inFlight_ = false;
  if (ok) {
    queue_->Acknowledge(id);
    backoff_ = interval_;
    // More waiting: the next batch goes on the next frame.
    nextAt_ = queue_->Size() > 0 ? 0 : Time::RealtimeSinceStartup() + interval_;
    return;
  }
  // Said once per failure streak, not at every retry.
  if (backoff_ == interval_) Log::Info("Analytics: events kept for later (" + why + ")");
  // With a 30 second interval the waits run 60, 120, 240, 480 and then 600, where the cap holds.
  // Success puts backoff_ back to 30, which also re-arms the log line above.
  backoff_ = std::min(kMaxBackoff, backoff_ * 2);
  nextAt_ = Time::RealtimeSinceStartup() + backoff_;
}

}  // namespace kelvora
