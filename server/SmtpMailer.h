// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends code mails through an SMTP relay with libcurl. smtps:// addresses are TLS from the start;
// on smtp:// the mail is upgraded with STARTTLS, which is required whenever credentials are set
// (a relay that does not offer it is never sent them).
#include <string>

#include "server/Mailer.h"

namespace kelvora::server {

class SmtpMailer final : public Mailer {
public:
  SmtpMailer(std::string url, std::string user, std::string password, std::string from);
  bool Send(const CodeMail& mail) override;
  /// The whole message with headers, lines ending in CRLF.
  std::string Message(const CodeMail& mail) const;

private:
  std::string url_;
  std::string user_;
  std::string password_;
  std::string from_;
};

}  // namespace kelvora::server
