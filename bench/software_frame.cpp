// SPDX-License-Identifier: GPL-3.0-or-later
// A frame of level 6-4 in play drawn into the software surface at 1280x720 (the path of
// computers without a usable graphics card), beside its yardstick: plain SDL_BlitSurface of as
// many pictures of the same sizes at the same places as one frame drew, copied where the game
// copied and blended where it blended (the practical floor of software drawing). Both run on one
// thread; the ratio frame / yardstick is printed at the end.
//   - draw: the render system's Draw alone, again and again on the frame the yardstick copies
//     (building the draws and rasterizing them to pixels).
//   - yardstick: the blits alone, of that same frame.
//   - frame: one Engine::Step of play (update, physics, animators and the drawing itself); the
//     level moves on, so it runs last.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/LevelRun.h"
#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/scene/Engine.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "bench/Quick.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr int kW = 1280, kH = 720;

struct Level {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  SdlOffscreenBackend* surface = nullptr;
  Level() {
    Log::SetPrinting(false);
    Preferences::OpenAt(":memory:");
    ConfigureResources();
    auto backend = SdlOffscreenBackend::Create(kW, kH);
    surface = backend.get();
    InstallEngineSystems(*engine, std::move(backend), true);
    RegisterGameScenes(*engine);
    LevelRunOptions o;
    o.level = "6-4";
    o.mode = 0;
    std::string error;
    StartLevel(*engine, o, kDt, &error);
    EnableAutoplay(*engine);
    // Into play: the opening is over, pieces fly, every picture has been rasterized once.
    for (int i = 0; i < 240; ++i) engine->Step(kDt);
    engine->GetSystem<RenderSystem>()->Draw();
    areas = surface->areasLastFrame();
  }
  /// What the frame after the warm-up drew, kept before the level moves on.
  std::vector<SdlOffscreenBackend::Area> areas;
};

Level& TheLevel() {
  static Level level;
  return level;
}

double g_frameNs = 0, g_drawNs = 0, g_yardstickNs = 0;

void BM_LevelFrame(benchmark::State& state) {
  Level& l = TheLevel();
  for (auto _ : state) l.engine->Step(kDt);
  g_frameNs = 0;
  state.counters["rects"] = l.surface->rectCallsLastFrame();
  state.counters["triangles"] = l.surface->triangleCallsLastFrame();
}

void BM_LevelDraw(benchmark::State& state) {
  Level& l = TheLevel();
  RenderSystem* render = l.engine->GetSystem<RenderSystem>();
  for (auto _ : state) render->Draw();
  state.counters["pictures"] = static_cast<double>(l.areas.size());
}

// As many pictures as that frame drew, of the same sizes at the same places, blitted onto a
// surface of the same format: copied where the game copied, with alpha where it blended.
void BM_Yardstick_BlitSurface(benchmark::State& state) {
  Level& l = TheLevel();
  const auto& areas = l.areas;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  std::vector<SDL_Surface*> pictures;
  for (const auto& a : areas) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, a.w, a.h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Half-transparent edges like a picture's, so the blit does real blending.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 60, a.copied ? 255 : 200));
    SDL_SetSurfaceBlendMode(s, a.copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    pictures.push_back(s);
  }
  for (auto _ : state) {
    SDL_FillRect(target, nullptr, 0xff000000u);
    for (size_t i = 0; i < areas.size(); ++i) {
      SDL_Rect d{areas[i].x, areas[i].y, areas[i].w, areas[i].h};
      SDL_BlitSurface(pictures[i], nullptr, target, &d);
    }
  }
  state.counters["pictures"] = static_cast<double>(areas.size());
  state.counters["copied"] = static_cast<double>(std::count_if(areas.begin(), areas.end(), [](auto& a) { return a.copied; }));
  for (SDL_Surface* s : pictures) SDL_FreeSurface(s);
  SDL_FreeSurface(target);
}

class Report : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const double ns = r.GetAdjustedRealTime();  // in the run's time unit (ms here)
      if (r.benchmark_name().find("LevelFrame") != std::string::npos) g_frameNs = ns;
      if (r.benchmark_name().find("LevelDraw") != std::string::npos) g_drawNs = ns;
      if (r.benchmark_name().find("Yardstick") != std::string::npos) g_yardstickNs = ns;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMillisecond)->MinTime(kelvora::bench::MinTime(2.0));
BENCHMARK(BM_Yardstick_BlitSurface)->Unit(benchmark::kMillisecond)->MinTime(kelvora::bench::MinTime(2.0));
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(kelvora::bench::MinTime(2.0));

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Report report;
  benchmark::RunSpecifiedBenchmarks(&report);
  if (g_yardstickNs > 0)
    std::printf("frame / yardstick = %.2f, draw / yardstick = %.2f (goal: a frame <= 6 ms)\n",
                g_frameNs / g_yardstickNs, g_drawNs / g_yardstickNs);
  benchmark::Shutdown();
  return 0;
}
