// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's analytics as this server keeps them: counts only, one per day, event name and
// parameter values. A batch from a device is counted once (its random id is remembered for a few
// days, so a batch sent again after a lost reply adds nothing); nothing of the sender is kept:
// no device id, no account, no address, no time finer than the day. Stored in the server's
// database (its own two tables), written by one worker thread of its own.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpExchange.h"
#include "server/LogThrottle.h"
#include "server/ServerSettings.h"
#include "server/SqlConnection.h"

namespace kelvora::server {

class AnalyticsStore {
public:
  /// Opens a connection of its own to the configured database and adds the tables when missing.
  static std::unique_ptr<AnalyticsStore> Open(const ServerSettings& settings, std::string* error);
  explicit AnalyticsStore(std::unique_ptr<SqlConnection> connection);
  ~AnalyticsStore();

  enum class Outcome { Counted, AlreadyCounted, Invalid, Failed };
  /// Counts one batch, `today` being the server's UTC day ("2026-12-24"). Thread-safe.
  Outcome Record(const std::string& batchJson, const std::string& today, std::string* why);

  /// POST kAnalyticsBatch: the batch is counted on the worker thread, then `done` runs there.
  void Handle(const HttpRequest& request, std::function<void(HttpResponse)> done);

  struct Row {
    std::string day, event, params;
    std::int64_t count = 0;
  };
  /// The counts of the last `days` days up to `today`, by day, event and parameters.
  std::optional<std::vector<Row>> Report(int days, const std::string& today);

  /// The UTC day `daysAgo` days before now.
  static std::string Day(int daysAgo = 0);

  static constexpr std::size_t kMaxEvents = 500;

private:
  void Work();

  std::unique_ptr<SqlConnection> db_;
  LogThrottle refusals_;  // a client may send bad batches at will
  std::mutex dbMutex_;
  std::mutex queueMutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::thread worker_;
};

/// `kelvora-server report`: prints the counts as a table; the process exit code.
int PrintAnalyticsReport(const ServerSettings& settings, int days);

}  // namespace kelvora::server
