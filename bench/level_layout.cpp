// SPDX-License-Identifier: GPL-3.0-or-later
// Level layout as the level grows: the largest shipped level ("6-4") with its group list copied
// 1, 10 and 100 times, laid out headless with the engine systems the game runs with.
//   - layout/N: the level scene's first two frames (build, set-up, layout of every group, the
//     laid-out pieces' first frame) minus the same frames with an empty group list, measured in
//     the same run. Counters: pieces (shapes of the formations placed, a hazard one), objects
//     (scene objects the layout made), ms, ns_per_piece, teardown_ms (the engine and its scene
//     going away afterwards, outside the time). Goals: at most 25 ms for the 100-fold copy, and
//     ns_per_piece flat from the single copy to the 100-fold one.
//   - frame/N: one Engine::Step of play on the copied level (update, physics, animators, the
//     draw submission to the null display, no pixels drawn), beside the empty scene's Step.
//     Goal: at most 4 ms for the 100-fold copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/LevelRun.h"
#include "bench/MotorBench.h"
#include "core/Grupo.h"
#include "core/KelvoraManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "bench/Quick.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr const char* kNivel = "6-4";

struct Empty {
  double ns = 0;
  double objects = 0;
};
Empty g_empty;
double g_emptyFrameNs = 0;
double g_piezas = 0;

// The level with its groups copied `copias` times (0: none); the nanoseconds of the level
// scene's first two frames.
double Cargar(Engine& engine, int copias) {
  LevelRunOptions o;
  o.level = kNivel;
  o.mode = 0;
  o.prepare = [copias](KelvoraManager& gm) {
    ContenedorGrupos nivel = *gm.DefinicionNivel();
    auto& grupos = nivel.Grupos;
    const auto una = grupos;
    grupos.clear();
    for (int i = 0; i < copias; ++i) grupos.insert(grupos.end(), una.begin(), una.end());
    g_piezas = 0;
    for (const Grupo& g : grupos) {
      const bool peligro = g.forma == "Gato" || g.forma == "Pajaro" || g.forma == "Bruja";
      g_piezas += std::max(0, g.cantidad) * (peligro ? 1 : std::max(1, g.tamanno));
    }
    gm.SetDefinicionNivel(std::move(nivel));
  };
  std::string error;
  if (!StartLevel(engine, o, kDt, &error)) return 0;
  const auto t0 = std::chrono::steady_clock::now();
  engine.Step(kDt);
  engine.Step(kDt);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

void Layout(benchmark::State& state) {
  const int copias = static_cast<int>(state.range(0));
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  {
    auto engine = bench::NuevoMotor();  // pictures and fonts are read once and shared
    Cargar(*engine, copias);
  }
  double ns = 0, objetos = 0, teardown = 0;
  long long n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = bench::NuevoMotor();
    state.ResumeTiming();
    const double t = Cargar(*engine, copias);
    if (t == 0) {
      state.SkipWithError("the level did not start");
      break;
    }
    state.SetIterationTime(t / 1e9);
    ns += t;
    objetos += static_cast<double>(engine->activeScene().objects().size());
    ++n;
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    engine.reset();
    teardown += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.ResumeTiming();
  }
  const double media = n ? ns / static_cast<double>(n) : 0;
  const double objs = n ? objetos / static_cast<double>(n) : 0;
  if (copias == 0) {
    g_empty = {media, objs};
  } else {
    const double piezas = g_piezas;
    state.counters["pieces"] = piezas;
    state.counters["objects"] = objs - g_empty.objects;
    state.counters["ms"] = (media - g_empty.ns) / 1e6;
    state.counters["ns_per_piece"] = piezas > 0 ? (media - g_empty.ns) / piezas : 0;
  }
  state.counters["teardown_ms"] = n ? teardown / static_cast<double>(n) / 1e6 : 0;
  Log::SetPrinting(true);
}

void BM_FrameEmptyScene(benchmark::State& state) { g_emptyFrameNs = bench::MedirEscenaVacia(state); }

void Frame(benchmark::State& state) {
  const int copias = static_cast<int>(state.range(0));
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  auto engine = bench::NuevoMotor();
  EnableAutoplay(*engine);
  Cargar(*engine, copias);
  const int antes = kelvora::bench::Quick() ? 10 : 60 * 5;  // into play
  for (int i = 0; i < antes; ++i) engine->Step(kDt);
  bench::RelojFrames reloj;
  for (auto _ : state) {
    if (LevelEnded()) {
      state.PauseTiming();
      Cargar(*engine, copias);
      for (int i = 0; i < antes; ++i) engine->Step(kDt);
      state.ResumeTiming();
    }
    reloj.Paso(*engine, kDt);
  }
  const double media = reloj.MediaNs();
  state.counters["ms"] = media / 1e6;
  state.counters["objects"] = static_cast<double>(engine->activeScene().objects().size());
  if (g_emptyFrameNs > 0) state.counters["x_empty"] = media / g_emptyFrameNs;
  Log::SetPrinting(true);
}

}  // namespace

// Registration order is run order: each baseline runs before the figures compared with it.
// A quick run stops at the 10-fold copy.
const int kMayor = kelvora::bench::Quick() ? 10 : 100;
BENCHMARK(Layout)->Name("layout")->UseManualTime()->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Arg(10)->Arg(kMayor)->Iterations(kelvora::bench::Iterations(10));
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->Name("frame")->Unit(benchmark::kMicrosecond)->Arg(1)->Arg(kMayor)->MinTime(kelvora::bench::MinTime(1.0));

BENCHMARK_MAIN();
