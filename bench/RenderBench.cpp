// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of drawing a frame of sprites through the render system (culling, sorting, triangle
// building) on the null backend, against a baseline that only reads the same objects' world
// positions. Compare the two per-sprite times.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

using namespace kelvora::platform;

namespace {

struct World {
  Engine engine;
  std::vector<Object*> objects;
  explicit World(int sprites) {
    Log::SetPrinting(false);
    UiSystem::InstallDisplay(engine, std::make_unique<NullBackend>(1920, 1080));
    PictureLibrary::SetRoot(std::string(KELVORA_SOURCE_DIR) + "/assets/pictures");
    engine.RegisterScene("B", [&](Scene& s) {
      s.CreateObject("cam").AddComponent<Camera>();
      for (int i = 0; i < sprites; ++i) {
        Object& o = s.CreateObject("s");
        // Half of them off screen, so culling has work to do.
        o.transform().SetLocalPosition({static_cast<float>(i % 40) - 20.f, static_cast<float>(i % 11) - 5.f, 0});
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.SetPicture(i % 2 ? "test/red-circle" : "test/blue-square");
        sr.SetSortingLayerName(i % 3 ? "Game" : "FX");
        sr.SetSortingOrder(i % 7);
        objects.push_back(&o);
      }
    });
    engine.LoadSceneNow("B");
  }
};

void BM_Baseline_ReadPositions(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    float sum = 0;
    for (Object* o : w.objects) {
      o->transform().Translate({0, 0, 0});  // dirty, like a moving sprite
      sum += o->transform().position().x;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RenderFrame(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  auto* render = w.engine.GetSystem<RenderSystem>();
  for (auto _ : state) {
    for (Object* o : w.objects) o->transform().Translate({0, 0, 0});
    render->Draw();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Baseline_ReadPositions)->Arg(1000);
BENCHMARK(BM_RenderFrame)->Arg(1000);
BENCHMARK_MAIN();
