// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends code mails on threads of their own, so a slow relay never holds a database worker or an
// I/O thread: several at once, from a bounded queue, each tried a second time when the first
// try fails. The caller hears whether the mail was handed over.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/Mailer.h"

namespace kelvora::server {

class MailQueue {
public:
  using Sent = std::function<void(bool handedOver)>;

  /// `threads` mails go out at once; `limit` bounds the mails waiting; a failed try is
  /// repeated once after `retryPause`.
  MailQueue(std::unique_ptr<Mailer> mailer, std::size_t limit, int threads = 1,
            std::chrono::milliseconds retryPause = std::chrono::milliseconds(500));
  ~MailQueue();
  MailQueue(const MailQueue&) = delete;
  MailQueue& operator=(const MailQueue&) = delete;

  /// False when the queue is full or stopped (logged); `sent` is then not called.
  bool Enqueue(CodeMail mail, Sent sent = nullptr);
  /// The mailer's housekeeping (Mailer::Sweep); from any thread.
  void Sweep() { mailer_->Sweep(); }
  /// Waits until every queued mail has been handed to the mailer (tests and shutdown).
  void Flush();
  /// Mails not started by `deadline` are dropped (their callers hear a failure).
  void SetShutdownDeadline(std::chrono::steady_clock::time_point deadline);
  /// Sends what is queued (until the shutdown deadline), then ends the threads. Idempotent.
  void Stop();

private:
  struct Item {
    CodeMail mail;
    Sent sent;
  };
  void Work();

  std::unique_ptr<Mailer> mailer_;
  std::size_t limit_;
  std::chrono::milliseconds retryPause_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Item> queue_;
  int busy_ = 0;
  bool stopping_ = false;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  std::vector<std::thread> threads_;
};

}  // namespace kelvora::server
