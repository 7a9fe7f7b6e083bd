// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game's benchmarks share: the game's engine with a null display and every scene, plus
// "Vacia" (a camera alone), and the frame time of that empty scene, the baseline each figure is
// reported beside.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "scenes/SceneRegistry.h"

namespace kelvora::bench {

inline std::unique_ptr<platform::Engine> NuevoMotor() {
  auto engine = std::make_unique<platform::Engine>();
  ConfigureResources();
  InstallEngineSystems(*engine, std::make_unique<platform::NullBackend>(1920, 1080), true);
  ConnectLayers();
  RegisterGameScenes(*engine);
  engine->RegisterScene("Vacia", [](platform::Scene& s) { s.CreateObject("Camara").AddComponent<platform::Camera>(); });
  return engine;
}

/// The mean work time of the engine's frames stepped through it.
class RelojFrames {
public:
  void Paso(platform::Engine& engine, float dt) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.Step(dt);
    ns_ += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    ++n_;
  }
  /// Nanoseconds a frame; 0 before the first.
  double MediaNs() const { return n_ ? ns_ / static_cast<double>(n_) : 0; }

private:
  double ns_ = 0;
  long long n_ = 0;
};

/// Times frames of the empty scene for `state`: nanoseconds a frame, also set as "ms_per_frame".
inline double MedirEscenaVacia(benchmark::State& state) {
  constexpr float kDt = 1.f / 60.f;
  platform::Log::SetPrinting(false);
  auto engine = NuevoMotor();
  engine->LoadSceneNow("Vacia");
  for (int i = 0; i < 30; ++i) engine->Step(kDt);
  RelojFrames reloj;
  for (auto _ : state) reloj.Paso(*engine, kDt);
  const double perFrame = reloj.MediaNs();
  state.counters["ms_per_frame"] = perFrame / 1e6;
  platform::Log::SetPrinting(true);
  return perFrame;
}

}  // namespace kelvora::bench
