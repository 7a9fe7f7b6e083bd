// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginAPI.h"

#include <utility>

#include "language/LocalizationManager.h"
#include "online/KVUserUtils.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/RegisterRequest.h"
#include "platform/base/Log.h"
#include "platform/services/Device.h"

namespace kelvora {
// Sends the account requests (mail, registration, code, login, unlink) as signed-in-form posts to
// addresses built once here from the server's base URL. Each public method fills its own protocol
// request, turns it into a form with the login salt and passes it to Send, which starts the web
// routine on this component. The result comes back through the caller's two callbacks, so the
// component has to be active when a method is called.
KVUserLoginAPI::KVUserLoginAPI() {
  std::string base = KVUserUtils::ServerBaseURL();
  apiURL = base + std::string(protocol::path::kAccountBase);
  kvMailURL = base + std::string(protocol::path::kMail);
  kvRegURL = base + std::string(protocol::path::kRegister);
  kvOtpURL = base + std::string(protocol::path::kCode);
  kvLoginURL = base + std::string(protocol::path::kLogin);
  kvUnlinkURL = base + std::string(protocol::path::kUnlink);
}

void KVUserLoginAPI::kvMail(const std::string& mail, ProcessSuccessCallback on_success, ProcessErrorCallback on_error) {
  // The language is read at each call, so a change of language shows in the next request without
  // rebuilding this object.
  protocol::MailRequest request{mail, LocalizationManager::Language(), ""};
  Send(kvMailURL, request.ToForm(KVUserUtils::saltForKelvoraLogin()), std::move(on_success), std::move(on_error));
}

void KVUserLoginAPI::kvReg(const std::string& mail, bool privacy, ProcessSuccessCallback on_success,
                           ProcessErrorCallback on_error) {
  protocol::RegisterRequest request{mail, privacy, LocalizationManager::Language(), ""};
  Send(kvRegURL, request.ToForm(KVUserUtils::saltForKelvoraLogin()), std::move(on_success), std::move(on_error));
}

void KVUserLoginAPI::kvOtp(const std::string& mail, const std::string& otp, ProcessSuccessCallback on_success,
                           ProcessErrorCallback on_error) {
  std::string device = KVUserUtils::GetDeviceIdForLogin();
  std::int32_t app = KVUserUtils::GetKelvoraAppID();
  // Unlike the passkey requests, this one also carries the device model, beside the device id and
  // app number.
  protocol::CodeRequest request{mail, otp, std::move(device), platform::Device::Model(), app, ""};
  Send(kvOtpURL, request.ToForm(KVUserUtils::saltForKelvoraLogin()), std::move(on_success), std::move(on_error));
}

void KVUserLoginAPI::kvLogin(const std::string& mail, const std::string& passkey, ProcessSuccessCallback on_success,
                             ProcessErrorCallback on_error) {
  std::string device = KVUserUtils::GetDeviceIdForLogin();
  std::int32_t app = KVUserUtils::GetKelvoraAppID();
  protocol::PasskeyRequest request{mail, passkey, std::move(device), app, ""};
  Send(kvLoginURL, request.ToForm(KVUserUtils::saltForKelvoraLogin()), std::move(on_success), std::move(on_error));
}

void KVUserLoginAPI::kvUnlink(const std::string& mail, const std::string& passkey, ProcessSuccessCallback on_success,
                              ProcessErrorCallback on_error) {
  std::string device = KVUserUtils::GetDeviceIdForLogin();
  std::int32_t app = KVUserUtils::GetKelvoraAppID();
  // Same fields as kvLogin; only the address tells the server to unlink instead of logging in.
  protocol::PasskeyRequest request{mail, passkey, std::move(device), app, ""};
  Send(kvUnlinkURL, request.ToForm(KVUserUtils::saltForKelvoraLogin()), std::move(on_success), std::move(on_error));
}

void KVUserLoginAPI::Send(const std::string& url, protocol::Form form, ProcessSuccessCallback on_success,
                          ProcessErrorCallback on_error) {
  // on_error is copied while the form and on_success are moved, because it is still needed below
  // if the routine is refused. In that case it runs before Send returns, so a caller must have its
  // own state ready before making the request.
  if (StartRoutine(KVWebRequests::C_Post(url, std::move(form), std::move(on_success), on_error, requestTimeOut))) return;
  // The engine refuses routines on a switched-off object; the caller still hears of the failure
  // instead of waiting for a reply that can never come.
  platform::Log::Warning("LoginAPI: request not sent, the component is not active: " + url);
  // Code 0 goes with a request that never left; the callback may be empty, hence the check.
  if (on_error) on_error(0, "request not sent: the login API is not active");
}

}  // namespace kelvora
