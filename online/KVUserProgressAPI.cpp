// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserProgressAPI.h"

#include <utility>

#include "online/KVUserUtils.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRequest.h"
#include "platform/base/Log.h"

namespace kelvora {
// Turns a progress record and this device's identifiers into a form and posts it from a routine on
// this component. The reply or failure comes back through the callbacks; if the routine does not
// start, on_error is called before kvProgress returns.
KVUserProgressAPI::KVUserProgressAPI() {
  std::string base = KVUserUtils::ServerBaseURL();
  apiURL = base + std::string(protocol::path::kAccountBase);
  kvProgressURL = base + std::string(protocol::path::kProgress);
}

void KVUserProgressAPI::kvProgress(const std::string& mail, const std::string& passkey, const std::string& progress,
                                   const std::string& timestamp, bool setup, ProcessSuccessCallback on_success,
                                   ProcessErrorCallback on_error) {
  protocol::ProgressRequest request{mail,     passkey,   KVUserUtils::GetDeviceIdForLogin(), KVUserUtils::GetKelvoraAppID(),
                                    progress, timestamp, setup,                              ""};
  protocol::Form form = request.ToForm(KVUserUtils::saltForKelvoraLogin());
  // The callback on_error is copied while the form and on_success are moved, because the path
  // below still needs it.
  if (StartRoutine(KVWebRequests::C_Post(kvProgressURL, std::move(form), std::move(on_success), on_error,
                                         requestTimeOut)))
    return;
  platform::Log::Warning("ProgressAPI: request not sent, the component is not active");
  // KVUserProgressManager clears bSendingInfo in this callback; without the call its Update would
  // stay blocked.
  if (on_error) on_error(0, "request not sent: the progress API is not active");
}

}  // namespace kelvora
