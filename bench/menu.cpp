// SPDX-License-Identifier: GPL-3.0-or-later
// The forest menu, headless with the engine systems the game runs with (null display, silent
// sound).
//   - frame: one Engine::Step with the camera in the forest and all six witches shown (animators,
//     menu update, draw submission), beside an empty scene's Step in the same run. Goal <= 0.2 ms.
//   - load: loading "Menu" from "Gameplay" (the level scene torn down, the menu built, woken and
//     its first frame run) once every picture has been read. Goal <= 30 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/MotorBench.h"
#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/LevelRun.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "menus/MenuManager.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "bench/Quick.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
double g_emptyFrameNs = 0;

// Progress that shows every kind of witch: caged at several states, one freed; the first-run
// film already seen, so the menu opens rather than sending the child to it.
void Progreso() {
  DataManager::SetCinematica(1);
  const int estados[] = {4, 3, 2, 1, 4, 1};
  for (int n = 1; n <= 6; ++n) DataManager::SetEstadoBruja(n, estados[n - 1], false);
  DataManager::SetMinijuego(1, true, false);
}

// The menu open in the forest, focused on the third witch so that three stand in view.
void AbrirBosque(Engine& engine) {
  engine.LoadSceneNow("company");
  engine.Step(kDt);
  KelvoraManager::Instance()->CancelInvoke("cargarMenu");
  KelvoraManager::Instance()->SetBruja(3, KelvoraManager::Instance()->EstadoBruja());
  KelvoraManager::Instance()->GuardarPuntuacion(ResultadoEscena::Regreso::Bosque);
  engine.LoadSceneNow("Menu");
  for (int i = 0; i < 120; ++i) engine.Step(kDt);
}

void BM_FrameEmptyScene(benchmark::State& state) { g_emptyFrameNs = bench::MedirEscenaVacia(state); }

void BM_FrameForestSixWitches(benchmark::State& state) {
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  Progreso();
  auto engine = bench::NuevoMotor();
  AbrirBosque(*engine);
  if (!MenuManager::Instance() || MenuManager::Instance()->estado() != MenuManager::EstadosMenu::Bosque) {
    state.SkipWithError("the menu did not open in the forest");
    return;
  }
  bench::RelojFrames reloj;
  for (auto _ : state) reloj.Paso(*engine, kDt);
  const double media = reloj.MediaNs();
  state.counters["ms"] = media / 1e6;
  if (g_emptyFrameNs > 0) state.counters["x_empty"] = media / g_emptyFrameNs;
  state.counters["witches"] = static_cast<double>(MenuManager::Instance()->def().PresentacionBrujas.size());
  Log::SetPrinting(true);
}

void BM_LoadMenuFromGameplay(benchmark::State& state) {
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  Progreso();
  auto engine = bench::NuevoMotor();
  LevelRunOptions o;
  o.level = "1-1";
  o.mode = 0;
  std::string error;
  if (!StartLevel(*engine, o, kDt, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // One round first, so that every picture and clip of both scenes has been read.
  engine->Step(kDt);
  engine->LoadSceneNow("Menu");
  engine->Step(kDt);
  double ns = 0;
  long long n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine->LoadSceneNow("Gameplay");
    engine->Step(kDt);
    KelvoraManager::Instance()->GuardarPuntuacion(ResultadoEscena::Regreso::Bosque);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    engine->LoadSceneNow("Menu");
    engine->Step(kDt);
    const double t = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    if (!MenuManager::Instance() || MenuManager::Instance()->estado() == MenuManager::EstadosMenu::Cinematica) {
      state.SkipWithError("the menu did not open: the load went to the film");
      break;
    }
    state.SetIterationTime(t / 1e9);
    ns += t;
    ++n;
  }
  state.counters["load_ms"] = n ? ns / static_cast<double>(n) / 1e6 : 0;
  Log::SetPrinting(true);
}

}  // namespace

// Registration order is run order: the baseline runs before the figure compared with it.
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameForestSixWitches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadMenuFromGameplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvora::bench::Iterations(30));

BENCHMARK_MAIN();
