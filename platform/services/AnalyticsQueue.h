// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device's queue of analytics events waiting to be sent, kept in the preferences database (a
// table of its own beside the saved values), so events survive a restart and a crash. Bounded:
// past `kMaxEvents` the oldest are dropped. An event keeps only its day ("2026-12-24"), its name
// and its parameters. Events go out in batches; a batch keeps its random id until the server
// acknowledges it, so a batch sent twice (a lost reply) is counted once by the server.
// Not thread-safe: the main thread only.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace kelvora::platform {

class AnalyticsQueue {
public:
  static constexpr std::size_t kMaxEvents = 10000;

  /// Opens the queue in the database at `path` (":memory:" for tests). nullptr, logged, when the
  /// database cannot be used.
  static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& path);
  ~AnalyticsQueue();
  AnalyticsQueue(const AnalyticsQueue&) = delete;
  AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

  /// Appends one event (`params` is a JSON object's text); true once durable.
  bool Push(const std::string& day, const std::string& name, const std::string& params);
  /// Events waiting, in flight or not.
  std::size_t Size();

  struct Batch {
    std::string id;
    /// {"id": ..., "events": [{"day", "name", "params"}, ...]}
    std::string json;
    std::size_t count = 0;
  };
  /// The batch to send now: the one not yet acknowledged, else up to `max` of the oldest events
  /// under a new id. nullopt when nothing waits.
  std::optional<Batch> NextBatch(std::size_t max);
  /// Forgets the events of batch `id` (the server has them).
  void Acknowledge(const std::string& id);

private:
  explicit AnalyticsQueue(sqlite3* db) : db_(db) {}
  sqlite3* db_;
};

}  // namespace kelvora::platform
