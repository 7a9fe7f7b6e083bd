#include "server/MailQueue.h"

#include "platform/base/Log.h"

namespace kelvora::server {

MailQueue::MailQueue(std::unique_ptr<Mailer> mailer, std::size_t limit)
    : mailer_(std::move(mailer)), limit_(limit), thread_([this] { Work(); }) {}

MailQueue::~MailQueue() { Stop(); }

bool MailQueue::Enqueue(CodeMail mail) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= limit_) {
      platform::Log::Error("Mail: the mail queue is full, a code mail was dropped");
      return false;
    }
    queue_.push_back(std::move(mail));
  }
  wake_.notify_one();
  return true;
}

void MailQueue::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void MailQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void MailQueue::Work() {
  for (;;) {
    CodeMail mail;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) {
        idle_.notify_all();
        return;
      }
      mail = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
    }
    mailer_->Send(mail);
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

}  // namespace kelvora::server
