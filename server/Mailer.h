#pragma once
// Delivers code mails. Implementations are called from the mail thread only.
#include "server/CodeMail.h"

namespace kelvora::server {

class Mailer {
public:
  virtual ~Mailer() = default;
  /// True when the mail was handed over; failures are logged without the code.
  virtual bool Send(const CodeMail& mail) = 0;
};

}  // namespace kelvora::server
