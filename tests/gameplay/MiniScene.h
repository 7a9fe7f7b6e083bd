// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scene of a few objects built by the test itself, with the engine systems the game runs with
// (drawing off, no sound): for components that need no level engine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/App.h"
#include "platform/input/Input.h"
#include "platform/render/NullBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora::testing {

class MiniScene : public ::testing::Test {
protected:
  static constexpr float kPaso = 1.f / 60.f;

  void SetUp() override {
    platform::Input::Reset();
    platform::Random::SeedForTests(99);
    engine_ = std::make_unique<platform::Engine>();
    ConfigureResources();
    InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(1920, 1080), true);
  }
  void TearDown() override {
    engine_.reset();
    platform::Time::SetTimeScale(1);
  }
  /// Builds the scene with `builder` and runs its first frame.
  void Montar(std::function<void(platform::Scene&)> builder) {
    engine_->RegisterScene("Prueba", std::move(builder));
    engine_->LoadSceneNow("Prueba");
    engine_->Step(kPaso);
  }
  void Pasos(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kPaso);
  }
  void Segundos(float s) { Pasos(static_cast<int>(s / kPaso + 0.5f)); }

  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace kelvora::testing
