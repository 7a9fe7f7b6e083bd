// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the HTTP layer calls for each request. `done` may be called from any thread, exactly once.
#include <functional>

#include "server/HttpExchange.h"

namespace kelvora::server {

class RequestHandler {
public:
  using Done = std::function<void(HttpResponse)>;
  virtual ~RequestHandler() = default;
  virtual void Handle(HttpRequest request, Done done) = 0;
};

}  // namespace kelvora::server
