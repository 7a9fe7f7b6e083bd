// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one Engine::Step (update, one physics step, contact dispatch, draw submission) with
// 2,000 objects that carry a sprite and a trigger box and are moved by their transforms past three
// trigger zones, as a level scrolls its content. Baselines measured in the same run: an empty
// scene, the same movers without colliders, and movers with triggers but no sprites.
// Goal: at most 0.5 ms per frame on one core for the full case.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Palette.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/UiSystem.h"

using namespace kelvora::platform;

namespace {

constexpr int kObjects = 2000;
constexpr int kRows = 10;
constexpr float kColumnStep = 2.f;  // 200 columns: a line 400 units long
constexpr float kRowStep = 0.65f;
constexpr float kLineLength = kColumnStep * (kObjects / kRows);
constexpr float kSpeed = 5.f;  // units per second, leftwards
constexpr float kFrame = 0.02f;

long long g_enters = 0;
long long g_exits = 0;
double g_emptyNsPerFrame = 0;

// Scrolls its object leftwards and brings it round to the far end of the line, as the level does.
class Scroller : public Component {
protected:
  void Update() override {
    Transform& t = transform();
    Vector3 p = t.localPosition();
    p.x -= kSpeed * Time::DeltaTime();
    if (p.x < -20.f) p.x += kLineLength;
    t.SetLocalPosition(p);
  }
};

class ZoneCounter : public Component {
protected:
  void OnTriggerEnter(Collider&) override { ++g_enters; }
  void OnTriggerExit(Collider&) override { ++g_exits; }
};

enum class Content { Empty, MoversOnly, MoversWithTriggers, SpritesWithTriggers };

void Build(Scene& s, Content content) {
  Object& cam = s.CreateObject("Main Camera");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  if (content == Content::Empty) return;
  const bool colliders = content != Content::MoversOnly;
  const bool sprites = content == Content::SpritesWithTriggers;
  for (float x : {-9.f, 0.f, 9.f}) {  // retire zone, the hero's column, wake zone
    Object& zone = s.CreateObject("zone");
    zone.transform().SetPosition({x, 0, 0});
    zone.SetLayer(8);
    if (colliders) {
      auto& box = zone.AddComponent<BoxCollider>();
      box.SetSize({1, 10});
      box.SetTrigger(true);
      zone.AddComponent<ZoneCounter>();
    }
  }
  for (int i = 0; i < kObjects; ++i) {
    Object& o = s.CreateObject("piece");
    o.SetLayer(i % 2 ? 16 : 11);
    o.transform().SetPosition({-15.f + kColumnStep * static_cast<float>(i / kRows),
                               -3.f + kRowStep * static_cast<float>(i % kRows), 0});
    o.AddComponent<Scroller>();
    if (sprites) {
      auto& sprite = o.AddComponent<SpriteRenderer>();
      sprite.SetPicture("formas/circulo");
      sprite.SetColor(Palette::Game(i % 8));
      sprite.SetSortingLayerName("Game");
    }
    if (colliders) {
      auto& box = o.AddComponent<BoxCollider>();
      box.SetSize({0.4f, 0.4f});
      box.SetTrigger(true);
    }
  }
}

void RunFrames(benchmark::State& state, Content content) {
  Log::SetPrinting(false);
  Engine engine;
  engine.AddSystem(std::make_unique<Physics2D>());
  UiSystem::InstallDisplay(engine, std::make_unique<NullBackend>(1920, 1080));
  engine.RegisterScene("bench", [content](Scene& s) { Build(s, content); });
  engine.LoadSceneNow("bench");
  for (int i = 0; i < 100; ++i) engine.Step(kFrame);  // warm up: pairs and tree settle
  g_enters = g_exits = 0;
  long long frames = 0;
  double ns = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine.Step(kFrame);
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  const double perFrame = frames ? ns / static_cast<double>(frames) : 0;
  state.counters["ms_per_frame"] = perFrame / 1e6;
  state.counters["enters_per_frame"] = frames ? static_cast<double>(g_enters) / static_cast<double>(frames) : 0;
  state.counters["exits_per_frame"] = frames ? static_cast<double>(g_exits) / static_cast<double>(frames) : 0;
  if (content == Content::Empty) g_emptyNsPerFrame = perFrame;
  else if (g_emptyNsPerFrame > 0) state.counters["x_empty"] = perFrame / g_emptyNsPerFrame;
  Log::SetPrinting(true);
}

void BM_EmptyScene(benchmark::State& state) { RunFrames(state, Content::Empty); }
void BM_MoversWithoutColliders(benchmark::State& state) { RunFrames(state, Content::MoversOnly); }
void BM_MoversWithTriggers(benchmark::State& state) { RunFrames(state, Content::MoversWithTriggers); }
void BM_SpritesWithTriggers(benchmark::State& state) {
  RunFrames(state, Content::SpritesWithTriggers);
}

}  // namespace

// Registration order is run order: the empty scene comes first so the others can be compared.
BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoversWithoutColliders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoversWithTriggers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesWithTriggers)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
