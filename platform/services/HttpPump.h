// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the shared HTTP client once per frame, so replies reach their callbacks on the main
// thread at the start of a frame, before any component runs. Made with the engine, it also
// starts loading the HTTP library then, so that it is ready by the time the first request goes.
#include "platform/scene/EngineSystem.h"
#include "platform/services/HttpClient.h"

namespace kelvora::platform {

class HttpPump : public EngineSystem {
public:
  HttpPump() { HttpClient::Shared(); }
  void BeginFrame() override { HttpClient::Shared().Poll(); }
};

}  // namespace kelvora::platform
