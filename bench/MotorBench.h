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

/// Times frames of the empty scene for `state`: nanoseconds a frame, also set as "ms_per_frame".
inline double MedirEscenaVacia(benchmark::State& state) {
  constexpr float kDt = 1.f / 60.f;
  platform::Log::SetPrinting(false);
  auto engine = NuevoMotor();
  engine->LoadSceneNow("Vacia");
  for (int i = 0; i < 30; ++i) engine->Step(kDt);
  double ns = 0;
  long long n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine->Step(kDt);
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  const double perFrame = n ? ns / static_cast<double>(n) : 0;
  state.counters["ms_per_frame"] = perFrame / 1e6;
  platform::Log::SetPrinting(true);
  return perFrame;
}

}  // namespace kelvora::bench
