#pragma once
// Sends code mails on a thread of its own, so a slow relay never holds a request. Bounded.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "server/Mailer.h"

namespace kelvora::server {

class MailQueue {
public:
  MailQueue(std::unique_ptr<Mailer> mailer, std::size_t limit);
  ~MailQueue();
  MailQueue(const MailQueue&) = delete;
  MailQueue& operator=(const MailQueue&) = delete;

  /// False when the queue is full or stopped (logged).
  bool Enqueue(CodeMail mail);
  /// Waits until every queued mail has been handed to the mailer (tests and shutdown).
  void Flush();
  /// Sends what is queued, then ends the thread. Idempotent.
  void Stop();

private:
  void Work();

  std::unique_ptr<Mailer> mailer_;
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<CodeMail> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kelvora::server
