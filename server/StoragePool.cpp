// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/StoragePool.h"

#include "server/JobDeadline.h"

namespace kelvora::server {

namespace {
// The replies held back while a group commit is open on this thread.
thread_local std::vector<StoragePool::Reply>* heldReplies = nullptr;
}  // namespace

StoragePool::StoragePool(std::vector<std::unique_ptr<Storage>> connections, std::size_t queueLimit,
                         std::chrono::milliseconds wait, std::size_t batchMax)
    : connections_(std::move(connections)), queueLimit_(queueLimit), wait_(wait), batchMax_(std::max<std::size_t>(batchMax, 1)) {
  for (auto& c : connections_) workers_.emplace_back([this, s = c.get()] { Work(*s); });
}

StoragePool::~StoragePool() { Stop(); }

bool StoragePool::Submit(Run run, Reject reject) {
  auto now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= queueLimit_) return false;
    queue_.push_back(Job{std::move(run), std::move(reject), now, now + wait_});
  }
  wake_.notify_one();
  return true;
}

void StoragePool::AddInlineReaders(std::vector<std::unique_ptr<Storage>> connections) {
  std::lock_guard lock(readersMutex_);
  for (auto& c : connections) {
    idleReaders_.push_back(c.get());
    readers_.push_back(std::move(c));
  }
}

void StoragePool::AddSyncers(std::vector<std::unique_ptr<Storage>> connections) {
  for (auto& c : connections) {
    syncThreads_.emplace_back([this, s = c.get()] { Sync(*s); });
    syncConnections_.push_back(std::move(c));
  }
  if (!syncConnections_.empty()) hasSyncers_ = true;
}

bool StoragePool::SubmitRead(Run run, Reject reject) {
  Storage* reader = nullptr;
  {
    std::lock_guard lock(readersMutex_);
    if (!idleReaders_.empty()) {
      reader = idleReaders_.back();
      idleReaders_.pop_back();
    }
  }
  if (!reader) return Submit(std::move(run), std::move(reject));
  JobDeadline::Set(Clock::now() + wait_);
  run(*reader);
  JobDeadline::Set(Clock::time_point::max());
  std::lock_guard lock(readersMutex_);
  idleReaders_.push_back(reader);
  return true;
}

void StoragePool::Deliver(Reply reply) {
  if (heldReplies)
    heldReplies->push_back(std::move(reply));
  else
    reply(true);
}

void StoragePool::SetShutdownDeadline(Clock::time_point deadline) {
  shutdownDeadline_ = deadline.time_since_epoch().count();
  wake_.notify_all();
}

StoragePool::Clock::time_point StoragePool::ShutdownDeadline() const {
  return Clock::time_point(Clock::duration(shutdownDeadline_.load()));
}

void StoragePool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
  // The workers are gone: what they committed is all handed over.
  {
    std::lock_guard lock(syncMutex_);
    syncStopping_ = true;
  }
  syncWake_.notify_all();
  for (auto& t : syncThreads_)
    if (t.joinable()) t.join();
  syncThreads_.clear();
}

std::size_t StoragePool::QueueLength() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::chrono::milliseconds StoragePool::OldestWait() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::chrono::milliseconds(0);
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - queue_.front().queued);
}

void StoragePool::RunOne(Storage& storage, Job& job) {
  auto now = Clock::now();
  if (now >= job.deadline || now >= ShutdownDeadline()) return job.reject();
  JobDeadline::Set(job.deadline);
  job.run(storage);
  JobDeadline::Set(Clock::time_point::max());
}

void StoragePool::RunBatch(Storage& storage, Batch& batch) {
  std::unique_lock turn(batchTurn_);
  const bool commitAfterTurn = storage.CommitsAfterItsTurn();
  // Everything that came in while the last batch ran goes into this one.
  {
    std::lock_guard lock(mutex_);
    while (!queue_.empty() && batch.jobs.size() < batchMax_) {
      batch.jobs.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
  }
  if (batch.jobs.empty()) return;  // another worker took them
  // The oldest job's deadline bounds the wait for the write lock.
  JobDeadline::Set(batch.jobs.front().deadline);
  bool open = storage.BeginBatch();
  JobDeadline::Set(Clock::time_point::max());
  bool committed = false;
  if (open) {
    heldReplies = &batch.replies;
    for (auto& job : batch.jobs) {
      const std::size_t held = batch.replies.size();
      RunOne(storage, job);
      if (storage.TakeRetry()) {
        // Its work was undone, so its answer does not hold: it runs again after the batch.
        batch.replies.erase(batch.replies.begin() + static_cast<std::ptrdiff_t>(held), batch.replies.end());
        batch.retries.push_back(std::move(job));
      }
    }
    heldReplies = nullptr;
    if (!commitAfterTurn) committed = storage.EndBatch();
  }
  turn.unlock();
  // While this batch waits for its commit, the next one already runs the jobs that came in.
  if (open && commitAfterTurn) committed = storage.EndBatch();
  if (!open) {
    // Without a transaction (the lock was not had in time, or the database cannot be written)
    // the jobs are answered as busy rather than tried again and again.
    for (auto& job : batch.jobs) job.reject();
  } else if (committed && hasSyncers_) {
    {
      std::lock_guard lock(syncMutex_);
      committed_.push_back(std::move(batch.replies));
    }
    syncWake_.notify_one();
  } else {
    bool durable = committed && storage.SyncBatch();
    for (auto& reply : batch.replies) reply(durable);
  }
  batch.jobs.clear();
  batch.replies.clear();
  // Alone, each in a transaction of its own: waiting for its row lock while holding no other
  // cannot deadlock, and its answer goes out once it has committed.
  for (auto& job : batch.retries) RunOne(storage, job);
  batch.retries.clear();
}

void StoragePool::Sync(Storage& storage) {
  std::vector<std::vector<Reply>> batches;
  for (;;) {
    {
      std::unique_lock lock(syncMutex_);
      syncWake_.wait(lock, [this] { return syncStopping_ || !committed_.empty(); });
      if (committed_.empty()) return;
      batches.swap(committed_);
    }
    // Every batch taken here committed before this sync begins, so it covers them all.
    bool durable = storage.SyncBatch();
    for (auto& replies : batches)
      for (auto& reply : replies) reply(durable);
    batches.clear();
  }
}

void StoragePool::Work(Storage& storage) {
  JobDeadline::SetShutdown(&shutdownDeadline_);
  // Probe once whether this storage batches at all.
  bool batches = false;
  if (batchMax_ > 1) {
    batches = storage.BeginBatch();
    if (batches) storage.EndBatch();
  }
  Batch batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
    }
    if (batches) {
      RunBatch(storage, batch);
      continue;
    }
    Job job;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) continue;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    RunOne(storage, job);
  }
}

}  // namespace kelvora::server
