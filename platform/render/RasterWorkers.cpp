// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/RasterWorkers.h"

#include <SDL.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvora::platform {
namespace {

struct Queued {
  std::shared_ptr<RasterJob> job;
  std::function<void(RasterJob&)> work;
};

class Pool {
public:
  Pool() {
#ifdef __GLIBC__
    // Pixels are large blocks made on the workers and freed on the main thread: served by mmap
    // they go back to the system when freed, instead of staying in the arenas of the threads
    // that made them (which kept a level run's memory growing with every raster made).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build without threads: every raster is made where it is asked for.
    Start(0);
#else
    unsigned n = std::thread::hardware_concurrency();
    // Leave the main loop its core; a few workers are plenty for a screen of pictures.
    Start(static_cast<int>(std::clamp(n > 1 ? n - 1 : 1u, 1u, 6u)));
#endif
  }
  ~Pool() { Stop(); }

  void Start(int count) {
    stopping_ = false;
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Loop(); });
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
  }
  int threads() const { return static_cast<int>(threads_.size()); }

  std::shared_ptr<RasterJob> Run(std::function<void(RasterJob&)> work) {
    auto job = std::make_shared<RasterJob>();
    if (threads_.empty()) {
      Execute(*job, work);
      return job;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({job, std::move(work)});
      ++pending_;
    }
    wake_.notify_one();
    return job;
  }

  // The waiting thread takes queued jobs itself rather than idle.
  bool HelpOne() {
    Queued q;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return false;
      q = std::move(queue_.front());
      queue_.pop_front();
    }
    Finish(q);
    return true;
  }

  void WaitAll() {
    while (HelpOne()) {
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
  }

  void Wait(const RasterJob& job) {
    while (!job.done.load(std::memory_order_acquire)) {
      if (HelpOne()) continue;
      std::unique_lock lock(mutex_);
      idle_.wait(lock, [&] { return job.done.load(std::memory_order_acquire); });
    }
  }

private:
  static void Execute(RasterJob& job, const std::function<void(RasterJob&)>& work) {
    work(job);
    job.done.store(true, std::memory_order_release);
  }
  void Finish(Queued& q) {
    Execute(*q.job, q.work);
    {
      std::lock_guard lock(mutex_);
      --pending_;
    }
    idle_.notify_all();
  }
  void Loop() {
    for (;;) {
      Queued q;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        q = std::move(queue_.front());
        queue_.pop_front();
      }
      Finish(q);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Queued> queue_;
  int pending_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

RasterJob::~RasterJob() {
  if (surface) SDL_FreeSurface(surface);
  if (display) SDL_FreeSurface(display);
}

std::shared_ptr<RasterJob> RasterWorkers::Run(std::function<void(RasterJob&)> work) {
  return ThePool().Run(std::move(work));
}

void RasterWorkers::WaitAll() { ThePool().WaitAll(); }

void RasterWorkers::Wait(const RasterJob& job) { ThePool().Wait(job); }

int RasterWorkers::Threads() { return ThePool().threads(); }

void RasterWorkers::SetThreads(int count) {
  Pool& p = ThePool();
  p.WaitAll();
  p.Stop();
  if (count > 0) p.Start(count);
}

}  // namespace kelvora::platform
