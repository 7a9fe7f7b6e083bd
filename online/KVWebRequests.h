// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GET and form POST for the online services as routines. The caller starts the returned routine
// on one of its own components (StartRoutine); it advances once per frame while the transfer
// runs, so both callbacks run on the main thread. When that component or its object goes away
// first, the routine ends, the transfer is abandoned and neither callback runs.
// The replies only reach the routine while the engine polls the shared HttpClient (HttpPump).
#include <cstdint>
#include <functional>
#include <string>

#include "online/protocol/Form.h"
#include "platform/scene/Routine.h"
#include "platform/services/HttpClient.h"

namespace kelvora {

/// Receives the whole reply body as text.
using ProcessSuccessCallback = std::function<void(const std::string& successServerResponse)>;
/// Receives the HTTP status (0 when no reply came) and the transport's error text.
using ProcessErrorCallback = std::function<void(std::int32_t error, const std::string& errorMsg)>;

class KVWebRequests {
public:
  KVWebRequests() = delete;

  /// A configured transfer, as C_ProcessRequest sends it.
  struct Request {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    platform::FormFields form;  ///< POST only, in body order
    platform::HttpOptions options;
  };

  /// GETs `url`. `timeOut` in seconds; 0 or less: no time-out. Either callback may be empty.
  static platform::Routine C_Get(std::string url, ProcessSuccessCallback successCallback,
                                 ProcessErrorCallback errorCallback, int timeOut);
  /// POSTs `form` as application/x-www-form-urlencoded, fields in the order they were added.
  static platform::Routine C_Post(std::string url, protocol::Form form, ProcessSuccessCallback successCallback,
                                  ProcessErrorCallback errorCallback, int timeOut);
  /// Sends `request`, waits for its end and calls exactly one callback: the error one for a
  /// network failure or a status of 400 or more, else the success one with the body.
  static platform::Routine C_ProcessRequest(Request request, ProcessSuccessCallback successCallback,
                                            ProcessErrorCallback errorCallback);
};

}  // namespace kelvora
