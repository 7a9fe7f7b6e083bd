// SPDX-License-Identifier: GPL-3.0-or-later
// The parental gate over the title, drawn into the software surface at 1280x720, beside the same
// title without it, in the same run. The gate redraws one word every frame (its size pulses), so
// this says what a frame of the gate costs over the menu it covers.
//   - title: one Engine::Step of the title screen (the baseline).
//   - gate: the same with the gate asking, its red word pulsing, once its pictures are rasterized.
//     Goal: under twice the baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/App.h"
#include "core/KelvoraManager.h"
#include "online/ParentalControlManager.h"
#include "platform/base/Log.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/scene/Engine.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "bench/Quick.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
double g_titleNs = 0;

struct Title {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Title() {
    Log::SetPrinting(false);
    Preferences::OpenAt(":memory:");
    ConfigureResources();
    InstallEngineSystems(*engine, SdlOffscreenBackend::Create(1280, 720), true);
    RegisterGameScenes(*engine);
    engine->LoadSceneNow("company");
    engine->Step(kDt);
    KelvoraManager::Instance()->CancelInvoke("cargarMenu");
    KelvoraManager::Instance()->GuardarPuntuacion(ResultadoEscena::Regreso::Ninguno);
    engine->LoadSceneNow("Menu");
    // Every picture rasterized once, the title at rest.
    for (int i = 0; i < 120; ++i) engine->Step(kDt);
  }
};

Title& TheTitle() {
  static Title title;
  return title;
}

double Frames(benchmark::State& state) {
  Title& t = TheTitle();
  double ns = 0;
  long long n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    t.engine->Step(kDt);
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  const double perFrame = n ? ns / static_cast<double>(n) : 0;
  state.counters["ms"] = perFrame / 1e6;
  return perFrame;
}

void BM_TitleFrame(benchmark::State& state) { g_titleNs = Frames(state); }

void BM_GateOverTitleFrame(benchmark::State& state) {
  Title& t = TheTitle();
  ParentalControlManager* gate = ParentalControlManager::Instance();
  if (!gate) {
    state.SkipWithError("no parental gate in the menu");
    return;
  }
  gate->ActivateParentalControl(ParentalControlObjective::LOGIN, nullptr, nullptr);
  for (int i = 0; i < 120; ++i) t.engine->Step(kDt);  // the fade-in over, its pictures rasterized
  const double perFrame = Frames(state);
  state.counters["asking"] = ParentalControlManager::Visible ? 1 : 0;
  if (g_titleNs > 0) state.counters["x_title"] = perFrame / g_titleNs;
  gate->B_BackButton();
}

}  // namespace

// Registration order is run order: the baseline runs before the figure compared with it.
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMillisecond)->MinTime(kelvora::bench::MinTime(1.0));
BENCHMARK(BM_GateOverTitleFrame)->Unit(benchmark::kMillisecond)->MinTime(kelvora::bench::MinTime(1.0));

BENCHMARK_MAIN();
