// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-time code to be mailed. The code is a secret: it goes into the mail and nowhere else.
#include <string>

namespace kelvora::server {

struct CodeMail {
  std::string to;
  std::string code;
  std::string lang;
  int validMinutes = 10;

  std::string Subject() const;
  /// Plain-text body in the request's language (English when it has none of ours).
  std::string Body() const;
};

}  // namespace kelvora::server
