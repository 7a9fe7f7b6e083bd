// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress request: a signed-in device offers its progress record to the account server, which
// answers "ok" (stored) or "update" with its own copy. A component because the request runs as a
// routine on it; the outcome arrives only through the callbacks.
#include <string>

#include "online/KVWebRequests.h"
#include "platform/scene/Component.h"

namespace kelvora {

class KVUserProgressAPI : public platform::Component {
public:
  /// The addresses start from the setting "server.base_url" (trailing "/" dropped); a scene
  /// builder may replace them.
  KVUserProgressAPI();

  std::string apiURL;         ///< base + "/kvuser/"
  std::string kvProgressURL;  ///< base + "/kvuser/kv-progress.php"
  /// Seconds after which a request that got no reply ends as a failure (code 0), so that a
  /// silent server never holds the one progress request a device may have in flight.
  int requestTimeOut = 15;

  /// Sends mail, passkey, device, app, progress, timestamp, setup and their checksum, in that
  /// order. When the request cannot be started, `on_error` hears of it at once.
  void kvProgress(const std::string& mail, const std::string& passkey, const std::string& progress,
                  const std::string& timestamp, bool setup, ProcessSuccessCallback on_success,
                  ProcessErrorCallback on_error);
};

}  // namespace kelvora
