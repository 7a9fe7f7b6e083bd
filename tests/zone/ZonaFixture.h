// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays the zone's real scenes headless: the engine systems of the game, a throwaway saved
// store, the start-up scene for the game manager, then a zone scene as the command line starts
// it. Helpers step frames and move fingers over world points.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/SceneBots.h"
#include "app/ZoneRun.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/SceneTest.h"
#include "zone/ZonaDidacticaBot.h"
#include "zone/ResultadoEjercicio.h"

namespace kelvora::testing {

inline constexpr float kDt = test_support::kPasoEscena;

class ZonaTest : public test_support::SceneTest {
protected:
  void SetUp() override { Motor(1920, 1080); }
  void TearDown() override {
    engine_.reset();
    platform::Time::SetTimeScale(1);
    platform::Input::Reset();
  }

  /// A fresh engine and saved store with a screen of that size.
  void Motor(int ancho, int alto) {
    engine_.reset();
    platform::Preferences::OpenAt(":memory:");
    platform::Input::Reset();
    platform::Random::SeedForTests(77);
    engine_ = std::make_unique<platform::Engine>();
    ConfigureResources();
    InstallEngineSystems(*engine_, std::make_unique<platform::NullBackend>(ancho, alto), true);
    ConnectLayers();
    RegisterGameScenes(*engine_);
  }

  /// Starts a zone scene as `kelvora --scene NAME` does; `antes` shapes the game manager first.
  void Abrir(const std::string& escena, int tipo = 0, int modo = 0,
             const std::function<void(KelvoraManager&)>& antes = {}) {
    if (antes) {
      // The game manager exists only once the start-up scene ran; shape it through a listener.
      engine_->OnSceneLoaded([antes, escena](platform::Scene& s) {
        if (s.name() == escena && KelvoraManager::Instance()) antes(*KelvoraManager::Instance());
      });
    }
    std::string error;
    ASSERT_TRUE(StartZoneScene(*engine_, {escena, tipo, modo}, kDt, &error)) << error;
  }
  void ConBot() { EnableSceneBots(*engine_); }

  std::string Escena() { return engine_->activeScene().name(); }

  template <class T>
  T* Controlador(const char* nombre) {
    platform::Object* o = platform::Object::Find(nombre);
    return o ? o->GetComponent<T>() : nullptr;
  }

  /// Finger `id` comes down on `desde`, moves to `hasta` and, when `soltar`, lets go.
  void Arrastrar(int id, platform::Vector3 desde, platform::Vector3 hasta, bool soltar = true) {
    Dedo(id, platform::TouchPhase::Began, desde);
    Pasos(2);
    for (int i = 1; i <= 10; ++i) {
      Dedo(id, platform::TouchPhase::Moved, desde + (hasta - desde) * (static_cast<float>(i) / 10));
      Pasos(1);
    }
    Pasos(1);
    if (soltar) {
      Dedo(id, platform::TouchPhase::Ended, hasta);
      Pasos(2);
    }
  }
  /// A tap, and a frame for what it set off.
  void Tocar(platform::Vector3 mundo, int id = 0) {
    Tap(mundo, id);
    Pasos(1);
  }
};

}  // namespace kelvora::testing
