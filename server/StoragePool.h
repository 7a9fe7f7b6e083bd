#pragma once
// A fixed set of database worker threads, each owning one Storage connection, fed from one
// bounded queue. The I/O threads hand database work here so that they never block on it.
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
  using Job = std::function<void(Storage&)>;

  /// Starts one worker per connection. `queueLimit` bounds the jobs waiting for a worker.
  StoragePool(std::vector<std::unique_ptr<Storage>> connections, std::size_t queueLimit);
  ~StoragePool();
  StoragePool(const StoragePool&) = delete;
  StoragePool& operator=(const StoragePool&) = delete;

  /// Queues a job; false when the queue is full or the pool is stopping (the job is dropped).
  bool Submit(Job job);
  /// Connections for short reads run on the calling thread, sparing two thread hand-overs. Only
  /// for a local database (SQLite in WAL mode: readers never wait for the writer).
  void AddInlineReaders(std::vector<std::unique_ptr<Storage>> connections);
  /// Runs a read-only job here when an inline reader is free, otherwise queues it like Submit.
  bool SubmitRead(Job job);
  /// Runs every job already queued, then joins the workers. Idempotent.
  void Stop();

private:
  void Work(Storage& storage);

  std::vector<std::unique_ptr<Storage>> connections_;
  std::vector<std::unique_ptr<Storage>> readers_;
  std::mutex readersMutex_;
  std::vector<Storage*> idleReaders_;
  std::size_t queueLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace kelvora::server
