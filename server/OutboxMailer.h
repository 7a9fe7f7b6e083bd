// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For local development: writes each code mail as a file into a folder instead of sending it.
// The mails hold live codes in clear, so each one is deleted once its code has expired (at
// start-up too, for mails left by an earlier run).
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "server/LogThrottle.h"
#include "server/Mailer.h"

namespace kelvora::server {

class OutboxMailer final : public Mailer {
public:
  /// `codeLife`: how long a mailed code stays valid.
  OutboxMailer(std::string folder, std::chrono::seconds codeLife);
  bool Send(const CodeMail& mail) override;
  /// Deletes the mails written longer than the code's life ago.
  void Sweep() override;
  /// The file name used for an address: "<sequence>-<address>.eml", unsafe bytes as "_".
  static std::string SafeName(const std::string& address);

private:
  std::string folder_;
  std::chrono::seconds codeLife_;
  std::mutex sweepMutex_;
  LogThrottle writeFailures_;
  std::atomic<long long> sequence_{0};
};

}  // namespace kelvora::server
