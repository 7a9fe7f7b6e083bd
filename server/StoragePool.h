// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed set of database worker threads, each owning one Storage connection, fed from one
// bounded queue. The I/O threads hand database work here so that they never block on it.
// Every job has a deadline (the database wait setting): one that waited past it is answered
// as busy without running, and waits for database locks inside it give up then. Where the
// storage supports it (SQLite), a worker takes every waiting job into one transaction (group
// commit); their replies go out only once that transaction is durable. Batches take turns, one
// at a time, but a batch gives up its turn as soon as it has committed and hands its replies to
// the sync threads: while they wait for the disk, the next batch already runs the jobs that came
// in meanwhile, and one sync answers every batch committed before it began.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Storage.h"

namespace kelvora::server {

class StoragePool {
public:
  using Clock = std::chrono::steady_clock;
  using Run = std::function<void(Storage&)>;
  /// Called instead of Run when the job's deadline passed or the pool stopped first.
  using Reject = std::function<void()>;
  /// A reply of a job: `durable` is false when the job's transaction did not last.
  using Reply = std::function<void(bool durable)>;

  /// Starts one worker per connection. `queueLimit` bounds the jobs waiting for a worker;
  /// `wait` is the longest a job may take from Submit to its answer; `batchMax` the most jobs
  /// in one group commit (1: none).
  StoragePool(std::vector<std::unique_ptr<Storage>> connections, std::size_t queueLimit,
              std::chrono::milliseconds wait = std::chrono::seconds(5), std::size_t batchMax = 1);
  ~StoragePool();
  StoragePool(const StoragePool&) = delete;
  StoragePool& operator=(const StoragePool&) = delete;

  /// Queues a job; false when the queue is full or the pool is stopping (nothing is called).
  bool Submit(Run run, Reject reject);
  /// Connections for short reads run on the calling thread, sparing two thread hand-overs. Only
  /// for a local database (SQLite in WAL mode: readers never wait for the writer).
  void AddInlineReaders(std::vector<std::unique_ptr<Storage>> connections);
  /// Runs a read-only job here when an inline reader is free, otherwise queues it like Submit.
  bool SubmitRead(Run run, Reject reject);
  /// Connections that only wait for the disk, one thread each (SQLite: a sync of the log covers
  /// whatever any connection committed before it). Without them a batch's worker waits for its
  /// own sync. Add them before the first job.
  void AddSyncers(std::vector<std::unique_ptr<Storage>> connections);
  /// Sends a job's reply: at once, or, inside a group commit, after its commit.
  static void Deliver(Reply reply);
  /// From now on nothing waits past `deadline`: jobs still queued then are rejected.
  void SetShutdownDeadline(Clock::time_point deadline);
  /// Runs (or, past the shutdown deadline, rejects) every job already queued, then joins the
  /// workers. Idempotent.
  void Stop();

  std::size_t QueueLength();
  /// How long the oldest queued job has waited.
  std::chrono::milliseconds OldestWait();

private:
  struct Job {
    Run run;
    Reject reject;
    Clock::time_point queued;
    Clock::time_point deadline;
  };
  /// A worker's batch; kept from one batch to the next so that its lists are not allocated again.
  struct Batch {
    std::vector<Job> jobs;
    std::vector<Reply> replies;
    std::vector<Job> retries;  ///< jobs to run again alone after the batch (see Storage::TakeRetry)
  };
  void Work(Storage& storage);
  void RunOne(Storage& storage, Job& job);
  void RunBatch(Storage& storage, Batch& batch);
  void Sync(Storage& storage);
  Clock::time_point ShutdownDeadline() const;

  std::vector<std::unique_ptr<Storage>> connections_;
  std::vector<std::unique_ptr<Storage>> readers_;
  std::mutex readersMutex_;
  std::vector<Storage*> idleReaders_;
  std::size_t queueLimit_;
  std::chrono::milliseconds wait_;
  std::size_t batchMax_;
  std::atomic<Clock::rep> shutdownDeadline_{Clock::time_point::max().time_since_epoch().count()};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::mutex batchTurn_;  ///< held by the batch that is taking jobs and committing them
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;

  std::vector<std::unique_ptr<Storage>> syncConnections_;
  std::atomic<bool> hasSyncers_{false};
  std::mutex syncMutex_;
  std::condition_variable syncWake_;
  std::vector<std::vector<Reply>> committed_;  ///< replies of committed batches, waiting for a sync
  bool syncStopping_ = false;
  std::vector<std::thread> syncThreads_;
};

}  // namespace kelvora::server
