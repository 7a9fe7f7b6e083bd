// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Delivers code mails. Send is called from the mail threads only.
#include "server/CodeMail.h"

namespace kelvora::server {

class Mailer {
public:
  virtual ~Mailer() = default;
  /// True when the mail was handed over; failures are logged without the code.
  virtual bool Send(const CodeMail& mail) = 0;
  /// Housekeeping, called now and then from a thread of its own (the outbox deletes the mails
  /// whose codes have expired).
  virtual void Sweep() {}
};

}  // namespace kelvora::server
