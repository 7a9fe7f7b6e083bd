// SPDX-License-Identifier: GPL-3.0-or-later
// The level scene on the largest shipped level ("6-4"), headless with the engine systems the game
// runs with (null display, silent sound), played by the autoplay bot.
//   - layout: the level scene's first frame (build, set-up, layout of every group) minus the same
//     first frame with an empty group list, so the figure is the layout itself. Goal <= 5 ms.
//   - frame: one Engine::Step of play (update, physics with contacts, animators, draw submission
//     to the null display), beside an empty scene's Step in the same run. Goal <= 0.5 ms.
//   - physics: one fixed physics step alone (sync of every moved collider, contacts, dispatch).
//   - draw: the render system's draw submission alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/MotorBench.h"
#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/LevelRun.h"
#include "core/KelvoraManager.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderSystem.h"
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
constexpr const char* kNivel = "6-4";

double g_emptyFrameNs = 0;
double g_emptyLayoutNs = 0;

// Loads the level and returns the nanoseconds of the level scene's first frame.
double Cargar(Engine& engine, bool vacio) {
  LevelRunOptions o;
  o.level = kNivel;
  o.mode = 0;
  if (vacio)
    o.prepare = [](KelvoraManager& gm) {
      ContenedorGrupos nivel = *gm.DefinicionNivel();
      nivel.Grupos.clear();
      gm.SetDefinicionNivel(std::move(nivel));
    };
  std::string error;
  if (!StartLevel(engine, o, kDt, &error)) return 0;
  const auto t0 = std::chrono::steady_clock::now();
  engine.Step(kDt);  // set-up and layout
  engine.Step(kDt);  // the laid-out pieces start
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

void Layout(benchmark::State& state, bool vacio) {
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  // Pictures and fonts are read once per run and shared: load once first so neither figure
  // pays for that.
  {
    auto engine = bench::NuevoMotor();
    Cargar(*engine, vacio);
  }
  double ns = 0;
  long long n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = bench::NuevoMotor();
    state.ResumeTiming();
    const double t = Cargar(*engine, vacio);
    state.SetIterationTime(t / 1e9);
    ns += t;
    ++n;
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  const double media = n ? ns / static_cast<double>(n) : 0;
  if (vacio) {
    g_emptyLayoutNs = media;
  } else {
    state.counters["layout_ms"] = (media - g_emptyLayoutNs) / 1e6;
    state.counters["first_frames_ms"] = media / 1e6;
  }
  Log::SetPrinting(true);
}

void BM_FirstFramesEmptyList(benchmark::State& state) { Layout(state, true); }
void BM_FirstFramesLargestLevel(benchmark::State& state) { Layout(state, false); }

void BM_FrameEmptyScene(benchmark::State& state) { g_emptyFrameNs = bench::MedirEscenaVacia(state); }

enum class Parte { Frame, Physics, Draw };

void Jugando(benchmark::State& state, Parte parte) {
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  auto engine = bench::NuevoMotor();
  EnableAutoplay(*engine);
  Cargar(*engine, false);
  // Well into the level: pieces shown, hazards awake, the hero flying.
  for (int i = 0; i < 60 * 12; ++i) engine->Step(kDt);
  Physics2D* fisica = Physics2D::Current();
  RenderSystem* dibujo = engine->GetSystem<RenderSystem>();
  double ns = 0;
  long long n = 0;
  for (auto _ : state) {
    if (LevelEnded()) {
      state.PauseTiming();
      Cargar(*engine, false);
      for (int i = 0; i < 60 * 12; ++i) engine->Step(kDt);
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    switch (parte) {
      case Parte::Frame: engine->Step(kDt); break;
      case Parte::Physics: fisica->FixedStep(0.02f); break;
      case Parte::Draw: dibujo->Draw(); break;
    }
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    ++n;
    // The physics and draw parts alone still let the level move on between measurements.
    if (parte != Parte::Frame) {
      state.PauseTiming();
      engine->Step(kDt);
      state.ResumeTiming();
    }
  }
  const double media = n ? ns / static_cast<double>(n) : 0;
  state.counters["ms"] = media / 1e6;
  if (parte == Parte::Frame && g_emptyFrameNs > 0) state.counters["x_empty"] = media / g_emptyFrameNs;
  int colisionadores = 0;
  for (Object* raiz : engine->activeScene().RootObjects())
    colisionadores += static_cast<int>(raiz->GetComponentsInChildren<Collider>(true).size());
  state.counters["colliders"] = colisionadores;
  Log::SetPrinting(true);
}

void BM_FrameLargestLevel(benchmark::State& state) { Jugando(state, Parte::Frame); }
void BM_PhysicsStepLargestLevel(benchmark::State& state) { Jugando(state, Parte::Physics); }
void BM_DrawLargestLevel(benchmark::State& state) { Jugando(state, Parte::Draw); }

}  // namespace

// Registration order is run order: each baseline runs before the figure compared with it.
BENCHMARK(BM_FirstFramesEmptyList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvora::bench::Iterations(20));
BENCHMARK(BM_FirstFramesLargestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvora::bench::Iterations(20));
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLargestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepLargestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLargestLevel)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
