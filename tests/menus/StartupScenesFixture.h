// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays the start-up scenes headless: the engine systems the game runs with, a throwaway saved
// store, "company" for the game manager, then the scene under test. Touches go in as a finger
// would put them, at the screen point where the camera shows an object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"

namespace kelvora::startup_scenes {

class StartupScenesFixture : public ::testing::Test {
protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    platform::Preferences::OpenAt(":memory:");
    platform::Input::Reset();
    engine_ = std::make_unique<platform::Engine>();
    ConfigureResources();
    InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(1920, 1080), true);
    ConnectLayers();
    RegisterGameScenes(*engine_);
  }
  void TearDown() override {
    engine_.reset();
    platform::Time::SetTimeScale(1);
    platform::Input::Reset();
  }

  /// "company" for the game manager, then `escena` (the menu does not get a say).
  void Abrir(const std::string& escena) {
    if (!KelvoraManager::Instance()) {
      // Start-up hands over to the menu one second in; let it, without the film.
      const bool vista = DataManager::GetCinematica();
      DataManager::SetCinematica(1);
      engine_->LoadSceneNow("company");
      for (int i = 0; i < 120 && Escena() != "Menu"; ++i) Pasos(1);
      DataManager::SetCinematica(vista);
    }
    ASSERT_NE(KelvoraManager::Instance(), nullptr);
    engine_->LoadSceneNow(escena);
    Pasos(2);
  }
  void Pasos(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kDt);
  }
  std::string Escena() const { return engine_->activeScene().name(); }

  /// A finger down and up on the object called `nombre`.
  void Tocar(const std::string& nombre) {
    platform::Object* o = platform::Object::Find(nombre);
    ASSERT_NE(o, nullptr) << nombre;
    platform::Camera* cam = platform::Camera::Main();
    ASSERT_NE(cam, nullptr);
    const platform::Vector2 p = cam->WorldToScreen(o->transform().position());
    platform::Input::FeedTouch(1, platform::TouchPhase::Began, p);
    Pasos(1);
    platform::Input::FeedTouch(1, platform::TouchPhase::Ended, p);
    Pasos(1);
  }

  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace kelvora::startup_scenes
