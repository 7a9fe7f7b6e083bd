// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of a frame with 500 animators, each playing a looping clip with 4 tracks (position x and
// y, rotation, alpha), against the same engine running an empty scene; also the curves alone.
// Prints each case's time as a multiple of the empty frame and the heap allocations per frame.
#include "platform/anim/Animator.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "platform/anim/AnimatorSystem.h"
#include "platform/base/Log.h"
#include "platform/render/Colored.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

// Every heap allocation is counted, to show that a steady animated frame makes none. GCC cannot
// see that the replaced new and delete pair up, hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Times engine frames for an empty scene, 500 plain objects and 500 animated ones, then curve
// evaluation by itself. The replaced operator new adds to this counter, and RunFrames reads it
// before and after its timed loop to get allocations per frame. RatioReporter stores the times as
// they are reported and, at the end, divides the frame times by the empty scene's, so that
// benchmark has to be part of the same run.
std::atomic<long long> g_allocations{0};

}  // namespace

// malloc(0) may return null, so a request for 0 bytes asks for 1 and null can only mean failure.
// The default array form calls this one, so arrays are counted too. Relaxed order is enough
// because the counter guards no other data.
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form has to be replaced as well, since the compiler may call either one and the memory
// came from malloc.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace kelvora::platform;

constexpr int kAnimators = 500;
constexpr float kFrame = 1.f / 60.f;

std::string NameOf(int i) {
  std::string n = "o";
  n += std::to_string(i);
  return n;
}

// Gives the alpha track a colour to write to. The plain scene's objects carry it too, so the two
// scenes differ only by the Animator.
class Tinted : public Component, public Colored {
 public:
  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  Color color_;
};

std::shared_ptr<const AnimatorController> Controller() {
  auto clip = AnimationClip::Make(2.f, true);
  // The Y keys begin and end at 0 and the rotation ends on a full turn, so neither jumps when the
  // clip loops.
  clip->Track("", AnimatedProperty::PositionX, AnimationCurve::EaseInOut(0, 0, 2, 3))
      .Track("", AnimatedProperty::PositionY,
             AnimationCurve{{0, 0, 0, 0}, {0.7f, 1, 1, 1}, {1.4f, -1, 0, 0}, {2, 0, 0, 0}})
      .Track("", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 2, 360))
      .Track("", AnimatedProperty::Alpha,
             AnimationCurve::FromControlPoints({0.76f, 0}, {0.24f, 1}));
  auto c = std::make_shared<AnimatorController>("bench");
  c->AddFloat("Velocidad").AddState("Loop", clip);
  return c;
}

void RunFrames(benchmark::State& state, Engine& engine) {
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // bindings made, vectors at full size
  // Read after the warm-up frames, so one-time allocations made there stay out of the figure.
  long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine.Step(kFrame);
    ++frames;
  }
  // For example, 1000 allocations over 500 frames give 2; with no frames the result is 0 and
  // nothing is divided.
  state.counters["allocs/frame"] =
      frames ? static_cast<double>(g_allocations.load() - before) / frames : 0;
}

void BM_EmptyScene(benchmark::State& state) {
  Engine engine;
  AnimatorSystem::Install(engine);
  engine.RegisterScene("Empty", [](Scene&) {});
  engine.LoadSceneNow("Empty");
  RunFrames(state, engine);
}
BENCHMARK(BM_EmptyScene);

// The middle case: its time is subtracted from the animated one to leave the cost of the animators
// alone.
void BM_PlainObjects500(benchmark::State& state) {
  Engine engine;
  AnimatorSystem::Install(engine);
  engine.RegisterScene("Plain", [](Scene& s) {
    for (int i = 0; i < kAnimators; ++i) s.CreateObject(NameOf(i)).AddComponent<Tinted>();
  });
  engine.LoadSceneNow("Plain");
  RunFrames(state, engine);
}
BENCHMARK(BM_PlainObjects500);

void BM_Animators500(benchmark::State& state) {
  Engine engine;
  AnimatorSystem::Install(engine);
  auto controller = Controller();
  // The controller is captured by reference, so it must still be alive when LoadSceneNow runs
  // this. All 500 animators share it.
  engine.RegisterScene("Animated", [&](Scene& s) {
    for (int i = 0; i < kAnimators; ++i) {
      Object& o = s.CreateObject(NameOf(i));
      o.AddComponent<Tinted>();
      o.AddComponent<Animator>(controller);
    }
  });
  engine.LoadSceneNow("Animated");
  RunFrames(state, engine);
}
BENCHMARK(BM_Animators500);

void BM_CurveHermite(benchmark::State& state) {
  AnimationCurve c{{0, 0, 0, 0}, {0.7f, 1, 1, 1}, {1.4f, -1, 0, 0}, {2, 0, 0, 0}};
  float t = 0, sum = 0;
  for (auto _ : state) {
    sum += c.Evaluate(t);
    // The end is tested before stepping, so one sample falls just past the last key, at about
    // 2.002, before time returns to 0.
    t = t > 2 ? 0 : t + 0.013f;
  }
  // Using the sum keeps the compiler from dropping the evaluations.
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveHermite);

void BM_CurveControlPoints(benchmark::State& state) {
  AnimationCurve c = AnimationCurve::FromControlPoints({0.76f, 0}, {0.24f, 1});
  float t = 0, sum = 0;
  for (auto _ : state) {
    sum += c.Evaluate(t);
    // Same pattern on a curve that ends at 1: the last sample is at about 1.001.
    t = t > 1 ? 0 : t + 0.0071f;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveControlPoints);

// Prints each frame benchmark as a multiple of the empty frame measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // If a name is reported more than once, the last time is the one kept.
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = times_.find("BM_EmptyScene");
    // A filter that leaves out the empty scene leaves nothing to divide by, so the comparison is
    // skipped.
    if (base == times_.end() || base->second <= 0) return;
    std::printf("\nagainst the empty scene (%.0f ns a frame):\n", base->second);
    for (const char* name : {"BM_PlainObjects500", "BM_Animators500"})
      if (auto it = times_.find(name); it != times_.end())
        std::printf("  %-20s %8.1fx\n", name, it->second / base->second);
    // With 60000 ns for the animated frame and 10000 ns for the plain one, this gives (60000 -
    // 10000) / 500 = 100 ns. The "ns" labels rely on the library's default time unit.
    auto a = times_.find("BM_Animators500");
    auto p = times_.find("BM_PlainObjects500");
    if (a != times_.end() && p != times_.end())
      std::printf("  per animator: %.0f ns a frame\n", (a->second - p->second) / kAnimators);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  Log::SetPrinting(false);
  // Takes the library's own flags out of argv, so whatever the next check finds is unknown and
  // ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  // The reporter passed here takes the place of the default console one, which is why
  // RatioReporter calls the base class for the usual table.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
