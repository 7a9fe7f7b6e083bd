// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real engine with the HTTP pump, and a scene holding one object "Online" for the components
// that run requests. StepUntil runs frames until a condition holds or a real-time limit passes.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/Settings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/HttpPump.h"

namespace kelvora::online_testing {

class OnlineFixture : public ::testing::Test {
protected:
  OnlineFixture() {
    // Settings made by each test alone, untouched by the environment.
    platform::Settings::SetInstance(
        std::make_unique<platform::SettingsStore>([](const std::string&) { return std::nullopt; }));
    engine.AddSystem(std::make_unique<platform::HttpPump>());
    engine.RegisterScene("Online", [this](platform::Scene& s) { holder = &s.CreateObject("Online"); });
    engine.LoadSceneNow("Online");
  }
  ~OnlineFixture() override { platform::Settings::SetInstance(nullptr); }

  /// Steps 20 ms frames until `done` (true) or `limit` of real time has passed (false).
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      engine.Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// A few more frames, to show that nothing else arrives.
  void StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.Step(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  platform::Engine engine;
  platform::Object* holder = nullptr;
};

}  // namespace kelvora::online_testing
