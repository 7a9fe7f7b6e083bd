// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/MailQueue.h"

#include "platform/base/Log.h"
#include "server/LogThrottle.h"

namespace kelvora::server {

// Passes mails to the mailer from a fixed set of threads, at least one. Enqueue stores an item and
// wakes a thread; Work takes it, sends it without holding the lock and reports the result through
// the item's callback. After Stop the threads still empty the queue before they end.
MailQueue::MailQueue(std::unique_ptr<Mailer> mailer, std::size_t limit, int threads,
                     std::chrono::milliseconds retryPause)
    : mailer_(std::move(mailer)), limit_(limit), retryPause_(retryPause) {
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { Work(); });
}

MailQueue::~MailQueue() { Stop(); }

bool MailQueue::Enqueue(CodeMail mail, Sent sent) {
  {
    std::lock_guard lock(mutex_);
    // The limit counts waiting mails only; those a thread has already taken do not use up room.
    if (stopping_ || queue_.size() >= limit_) {
      static LogThrottle full;
      full.Error("Mail: the mail queue is full, a code mail was not sent");
      return false;
    }
    queue_.push_back(Item{std::move(mail), std::move(sent)});
  }
  wake_.notify_one();
  return true;
}

void MailQueue::Flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, as taken mails may still be sending. Calling this from a `sent`
  // callback would wait for ever, because that item still counts as busy.
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void MailQueue::SetShutdownDeadline(std::chrono::steady_clock::time_point deadline) {
  std::lock_guard lock(mutex_);
  deadline_ = deadline;
}

void MailQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void MailQueue::Work() {
  for (;;) {
    Item item;
    bool late = false;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // The wait ends with an empty queue only when stopping, so a thread never leaves while mails
      // remain.
      if (queue_.empty()) {
        idle_.notify_all();
        return;
      }
      item = std::move(queue_.front());
      queue_.pop_front();
      late = std::chrono::steady_clock::now() >= deadline_;
      ++busy_;
    }
    bool ok = false;
    if (late) {
      platform::Log::Error("Mail: shutting down, a code mail was not sent");
    } else {
      ok = mailer_->Send(item.mail);
      if (!ok && std::chrono::steady_clock::now() + retryPause_ < deadline_) {
        std::this_thread::sleep_for(retryPause_);
        ok = mailer_->Send(item.mail);
        if (ok) platform::Log::Info("Mail: handed over on the second try");
      }
    }
    if (item.sent) item.sent(ok);
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

}  // namespace kelvora::server
