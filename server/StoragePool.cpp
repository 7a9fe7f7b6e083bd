#include "server/StoragePool.h"

namespace kelvora::server {

StoragePool::StoragePool(std::vector<std::unique_ptr<Storage>> connections, std::size_t queueLimit)
    : connections_(std::move(connections)), queueLimit_(queueLimit) {
  for (auto& c : connections_) workers_.emplace_back([this, s = c.get()] { Work(*s); });
}

StoragePool::~StoragePool() { Stop(); }

bool StoragePool::Submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= queueLimit_) return false;
    queue_.push_back(std::move(job));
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

bool StoragePool::SubmitRead(Job job) {
  Storage* reader = nullptr;
  {
    std::lock_guard lock(readersMutex_);
    if (!idleReaders_.empty()) {
      reader = idleReaders_.back();
      idleReaders_.pop_back();
    }
  }
  if (!reader) return Submit(std::move(job));
  job(*reader);
  std::lock_guard lock(readersMutex_);
  idleReaders_.push_back(reader);
  return true;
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
}

void StoragePool::Work(Storage& storage) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to do
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job(storage);
  }
}

}  // namespace kelvora::server
