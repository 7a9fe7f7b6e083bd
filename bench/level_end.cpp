// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a level (the balloons rising, the end panel coming up), drawn in software at
// 1280x720 as a window drawn in software draws it (still frames skipped, changed ones drawn again
// where they changed): the work of each of its frames, simulation and drawing.
//   - end_frames: a short level (3 groups, objective 1, played by the bot) run to its end, then
//     the next 180 frames each timed; median and worst frame, and frames over 8 ms, by the wall
//     clock and by the thread's processor time. Goal: every frame <= 8 ms.
//   - yardstick: one opaque 1280x720 picture copied onto the screen in the same run; the end's
//     median is also given as a ratio to it (x_blit).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/LevelRun.h"
#include "bench/Quick.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "platform/base/Log.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/scene/Engine.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int W = 1280, H = 720;
double g_blitMs = 0;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_Yardstick_FullScreenCopy(benchmark::State& state) {
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!from || !to) {
    state.SkipWithError("no surfaces");
    return;
  }
  SDL_FillRect(from, nullptr, SDL_MapRGBA(from->format, 120, 200, 90, 255));
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  double ns = 0;
  long long n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    SDL_BlitSurface(from, nullptr, to, nullptr);
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    ++n;
  }
  g_blitMs = n ? ns / static_cast<double>(n) / 1e6 : 0;
  state.counters["ms"] = g_blitMs;
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
}

void BM_LevelEndFrames(benchmark::State& state) {
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  ConfigureResources();
  auto surface = SdlOffscreenBackend::Create(W, H);
  if (!surface) {
    state.SkipWithError("no off-screen surface");
    return;
  }
  surface->SetSkipUnchangedFrames(true);
  surface->SetPartialRedraw(true);
  auto engine = std::make_unique<Engine>();
  InstallEngineSystems(*engine, std::move(surface), true);
  ConnectLayers();
  RegisterGameScenes(*engine);
  std::vector<double> ms, cpu;
  for (auto _ : state) {
    LevelRunOptions run;
    run.level = "1-1";
    run.mode = 0;
    run.prepare = [](KelvoraManager& gm) {
      if (!gm.DefinicionNivel()) return;
      ContenedorGrupos nivel = *gm.DefinicionNivel();
      if (nivel.Grupos.size() > 3) nivel.Grupos.resize(3);
      nivel.ObjetivoFacil = nivel.ObjetivoNormal = 1;
      gm.SetDefinicionNivel(std::move(nivel));
    };
    EnableAutoplay(*engine);
    std::string error;
    if (!StartLevel(*engine, run, kDt, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int i = 0; i < 60 * 40 && !LevelEnded(); ++i) engine->Step(kDt);
    if (!LevelEnded()) {
      state.SkipWithError("the level did not end within 40 s");
      return;
    }
    const int frames = bench::Quick() ? 10 : 180;
    for (int i = 0; i < frames; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const double c0 = ThreadCpuMs();
      engine->Step(kDt);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      cpu.push_back(ThreadCpuMs() - c0);
    }
  }
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = ms.back();
  state.counters["over_8ms"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 8; }));
  if (g_blitMs > 0) state.counters["x_blit"] = median / g_blitMs;
  // The processor time of the same frames: on a busy machine the wall clock also counts the
  // time the thread waited for a processor.
  std::sort(cpu.begin(), cpu.end());
  state.counters["worst_cpu_ms"] = cpu.back();
  state.counters["over_8ms_cpu"] = static_cast<double>(std::count_if(cpu.begin(), cpu.end(), [](double m) { return m > 8; }));
  engine.reset();
  DataManager::ProgresoCambiado.Disconnect();
}

BENCHMARK(BM_Yardstick_FullScreenCopy)->MinTime(bench::MinTime(0.3));
BENCHMARK(BM_LevelEndFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
