// SPDX-License-Identifier: GPL-3.0-or-later
// Witch building: a frame of the "Edicion" scene with a part held and following the finger,
// beside a frame of an empty scene on the same engine systems (the extra is the scene's own
// cost); and the shine band in the off-screen surface, beside the same pictures drawn plain.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "bench/TimesReporter.h"
#include "app/App.h"
#include "app/EdicionRun.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlOffscreenBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "platform/ui/UiSystem.h"
#include "scenes/SceneRegistry.h"
#include "zone/EdicionManager.h"
#include "bench/Quick.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
double g_ratio = 0;

std::unique_ptr<Engine> GameEngine() {
  auto engine = std::make_unique<Engine>();
  ConfigureResources();
  InstallEngineSystems(*engine, std::make_unique<NullBackend>(1920, 1080), true);
  RegisterGameScenes(*engine);
  return engine;
}

void BM_EmptySceneFrame(benchmark::State& state) {
  auto engine = GameEngine();
  engine->RegisterScene("Vacia", [](Scene& s) { s.CreateObject("Main Camera").AddComponent<Camera>(); });
  engine->LoadSceneNow("Vacia");
  for (auto _ : state) engine->Step(kDt);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_EdicionFramePartHeld(benchmark::State& state) {
  Preferences::OpenAt(":memory:");
  auto engine = GameEngine();
  std::string error;
  if (!StartEdicion(*engine, "4-5", kDt, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  EdicionManager* em = EdicionManager::Instance();
  Camera* cam = Camera::Main();
  const Vector3 parte = em->contenedorParte()->transform().position();
  Input::FeedTouch(0, TouchPhase::Began, cam->WorldToScreen(parte));
  engine->Step(kDt);
  // The finger wanders about above the part, never reaching the witch.
  int k = 0;
  for (auto _ : state) {
    const float dy = (k++ % 60) * 0.03f;
    Input::FeedTouch(0, TouchPhase::Moved, cam->WorldToScreen({parte.x, parte.y + dy, 0}));
    engine->Step(kDt);
  }
  if (em != EdicionManager::Instance() || em->colocado() || !em->arrastrando()) state.SkipWithError("the part was not held");
}
BENCHMARK(BM_EdicionFramePartHeld);

// Twelve large pictures (a row of buttons and panels) in the off-screen surface.
struct Offscreen {
  Engine engine;
  std::vector<SpriteRenderer*> sprites;
  Offscreen() {
    PictureLibrary::SetRoot(std::string(KELVORA_SOURCE_DIR) + "/assets/pictures");
    UiSystem::InstallDisplay(engine, SdlOffscreenBackend::Create(1280, 720));
    engine.RegisterScene("B", [&](Scene& s) {
      s.CreateObject("Main Camera").AddComponent<Camera>();
      for (int i = 0; i < 12; ++i) {
        Object& o = s.CreateObject("boton");
        o.transform().SetLocalPosition({-7.5f + 3.f * static_cast<float>(i % 6), i < 6 ? 2.f : -2.f, 0});
        o.transform().SetLocalScale({1.8f, 1.8f, 1});
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.SetPicture(i % 2 ? "gameplay/botones/ok" : "menu/bruja-1-2");
        sprites.push_back(&sr);
      }
    });
    engine.LoadSceneNow("B");
    engine.Step(kDt);
  }
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Frames drawn in turn plain and with the band in the middle of every picture, each timed on
// this thread's own clock, so the load of the machine weighs on both alike.
void BM_OffscreenShineAgainstPlain(benchmark::State& state) {
  Offscreen o;
  auto banda = [&](bool on) {
    for (SpriteRenderer* sr : o.sprites) {
      Material& m = sr->material();
      m.SetFloat("_ShowShine", on ? 1.f : 0.f);
      m.SetFloat("_ShinePercentage", 0.5f);
      m.SetFloat("_ShineWidth", 0.343f);
      m.SetFloat("_Slope", 1.54f);
      m.SetVector("_Rect", {0, 0, 1, 1});
    }
  };
  banda(true);
  o.engine.Step(kDt);  // the lightened copies are made once, before timing
  double plain = 0, shine = 0;
  for (auto _ : state) {
    banda(false);
    double t0 = ThreadSeconds();
    o.engine.Step(kDt);
    plain += ThreadSeconds() - t0;
    banda(true);
    t0 = ThreadSeconds();
    o.engine.Step(kDt);
    shine += ThreadSeconds() - t0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = plain / n * 1e3;
  state.counters["shine_ms"] = shine / n * 1e3;
  state.counters["ratio"] = plain > 0 ? shine / plain : 0;
  g_ratio = plain > 0 ? shine / plain : 0;
}
BENCHMARK(BM_OffscreenShineAgainstPlain)->MinTime(kelvora::bench::MinTime(2));

}  // namespace

int main(int argc, char** argv) {
  Log::SetPrinting(false);
  benchmark::Initialize(&argc, argv);
  kelvora::bench::TimesReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  auto& t = r.times;
  if (t.count("BM_EdicionFramePartHeld") && t.count("BM_EmptySceneFrame"))
    std::printf("witch building, part held: %.3f ms a frame beyond an empty scene (%.3f ms against %.3f ms)\n",
                (t["BM_EdicionFramePartHeld"] - t["BM_EmptySceneFrame"]) / 1e6, t["BM_EdicionFramePartHeld"] / 1e6,
                t["BM_EmptySceneFrame"] / 1e6);
  if (g_ratio > 0) std::printf("shine band, off-screen: %.3fx the same pictures drawn plain\n", g_ratio);
  benchmark::Shutdown();
  return 0;
}
