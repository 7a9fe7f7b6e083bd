// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five account requests (mail, registration, code, login, unlink) as form POSTs to the
// account server. It is a component because the requests run as routines on it: it should sit on
// an object that lives as long as the replies matter, since its destruction drops their callbacks.
// Nothing is validated here (the screens do that); the outcome arrives only through the callbacks.
#include <string>

#include "online/KVWebRequests.h"
#include "platform/scene/Component.h"

namespace kelvora {

class KVUserLoginAPI : public platform::Component {
public:
  /// The addresses start from the setting "server.base_url" (trailing "/" dropped); a scene
  /// builder may replace them.
  KVUserLoginAPI();

  std::string apiURL;  ///< base + "/kvuser/"
  std::string kvMailURL;
  std::string kvRegURL;
  std::string kvOtpURL;
  std::string kvLoginURL;
  std::string kvUnlinkURL;
  /// Seconds after which a request that got no reply ends as a failure (code 0): a silent server
  /// must not leave the start-up check, and with it progress sync, waiting for the whole run.
  int requestTimeOut = 15;

  /// Asks whether `mail` has an account; if so the server mails it a code. Sends the current language.
  void kvMail(const std::string& mail, ProcessSuccessCallback on_success, ProcessErrorCallback on_error);
  /// Creates the account for `mail` and has a code mailed.
  void kvReg(const std::string& mail, bool privacy, ProcessSuccessCallback on_success, ProcessErrorCallback on_error);
  /// Sends the typed code with this device's identifier and model; a right one earns a passkey.
  void kvOtp(const std::string& mail, const std::string& otp, ProcessSuccessCallback on_success,
             ProcessErrorCallback on_error);
  /// Checks that the saved mail and passkey still hold for this device (reply signed with "cs").
  void kvLogin(const std::string& mail, const std::string& passkey, ProcessSuccessCallback on_success,
               ProcessErrorCallback on_error);
  /// Unlinks this device from the account.
  void kvUnlink(const std::string& mail, const std::string& passkey, ProcessSuccessCallback on_success,
                ProcessErrorCallback on_error);

private:
  void Send(const std::string& url, protocol::Form form, ProcessSuccessCallback on_success, ProcessErrorCallback on_error);
};

}  // namespace kelvora
