#pragma once
// For local development: writes each code mail as a file into a folder instead of sending it.
#include <atomic>
#include <string>

#include "server/Mailer.h"

namespace kelvora::server {

class OutboxMailer final : public Mailer {
public:
  explicit OutboxMailer(std::string folder);
  bool Send(const CodeMail& mail) override;
  /// The file name used for an address: "<sequence>-<address>.eml", unsafe bytes as "_".
  static std::string SafeName(const std::string& address);

private:
  std::string folder_;
  std::atomic<long long> sequence_{0};
};

}  // namespace kelvora::server
