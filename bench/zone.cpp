// SPDX-License-Identifier: GPL-3.0-or-later
// The didactic zone's exercise scenes, headless with the engine systems the game runs with (null
// display, silent sound): one Engine::Step while a finger works a piece — a puzzle piece or an
// answer dragged in small circles near its home, a tile of the six-tile jigsaw kept turning —
// beside an empty scene's Step in the same run. Goal: at most 0.2 ms per frame on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/MotorBench.h"
#include "app/App.h"
#include "app/CompositionRoot.h"
#include "app/ZoneRun.h"
#include "core/KelvoraManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/NullBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"
#include "scenes/SceneRegistry.h"
#include "zone/Didactico3Manager.h"
#include "zone/DidacticoManager.h"
#include "zone/PuzzleManager.h"
#include "zone/TileController.h"

using namespace kelvora;
using namespace kelvora::platform;

namespace {

constexpr float kDt = 1.f / 60.f;
double g_emptyFrameNs = 0;

Vector2 Pantalla(Vector3 mundo) { return Camera::Main()->WorldToScreen(mundo); }

void BM_FrameEmptyScene(benchmark::State& state) { g_emptyFrameNs = bench::MedirEscenaVacia(state); }

// The object the finger works in each scene, and whether it is tapped (tiles) or dragged.
Object* Pieza(const std::string& escena) {
  if (escena == "Didactico") {
    auto* dm = Object::Find("DidacticoManager")->GetComponent<DidacticoManager>();
    return &dm->TilesEnJuego().front()->gameObject();
  }
  if (escena == "Didactico2") return Object::Find("PuzzleManager")->GetComponent<PuzzleManager>()->Elementos()[0].Puzzle;
  // A wrong answer, so the run never moves on while measured.
  return Object::Find("Didactico3Manager")->GetComponent<Didactico3Manager>()->ResultadosEnUso()[1].Elemento;
}

void Ejercicio(benchmark::State& state, const std::string& escena, int tipo) {
  Log::SetPrinting(false);
  Preferences::OpenAt(":memory:");
  Input::Reset();  // each run of the benchmark starts with no finger down
  auto engine = bench::NuevoMotor();
  std::string error;
  if (!StartZoneScene(*engine, {escena, tipo, 0}, kDt, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (KelvoraManager* gm = KelvoraManager::Instance()) gm->SetPiezasZonaDidactica(6);
  for (int i = 0; i < 120; ++i) engine->Step(kDt);  // past the opening
  Object* pieza = Pieza(escena);
  const Vector3 casa = pieza->transform().position();
  const bool tocar = escena == "Didactico";
  if (!tocar) Input::FeedTouch(0, TouchPhase::Began, Pantalla(casa));
  bench::RelojFrames reloj;
  long long frame = 0;
  for (auto _ : state) {
    ++frame;
    if (tocar) {
      // A new tap every third frame keeps the tile turning (taps during a turn are ignored).
      if (frame % 3 == 0) Input::FeedTouch(0, TouchPhase::Began, Pantalla(casa));
      if (frame % 3 == 1) Input::FeedTouch(0, TouchPhase::Ended, Pantalla(casa));
    } else {
      const float a = static_cast<float>(frame) * 0.15f;
      Input::FeedTouch(0, TouchPhase::Moved, Pantalla(casa + Vector3{0.4f * std::cos(a), 0.4f * std::sin(a), 0}));
    }
    reloj.Paso(*engine, kDt);
  }
  const double media = reloj.MediaNs();
  state.counters["ms"] = media / 1e6;
  if (g_emptyFrameNs > 0) state.counters["x_empty"] = media / g_emptyFrameNs;
  state.counters["over_empty_ms"] = (media - g_emptyFrameNs) / 1e6;
  // 1 when the finger really had the piece (it stands off home) or the tile was turning.
  const auto* tile = pieza->GetComponent<TileController>();
  state.counters["working"] = tocar ? (tile && tile->girando() ? 1 : 0)
                                    : (Vector3::Distance(pieza->transform().position(), casa) > 0.1f ? 1 : 0);
  Input::Reset();
  Log::SetPrinting(true);
}

void BM_FrameTilesSixTurning(benchmark::State& state) { Ejercicio(state, "Didactico", 1); }
void BM_FrameShapePuzzleDragging(benchmark::State& state) { Ejercicio(state, "Didactico2", 2); }
void BM_FrameNumberPuzzleDragging(benchmark::State& state) { Ejercicio(state, "Didactico2", 4); }
void BM_FrameSumDragging(benchmark::State& state) { Ejercicio(state, "Didactico3", 3); }
void BM_FrameSeriesDragging(benchmark::State& state) { Ejercicio(state, "Didactico3", 5); }

}  // namespace

// Registration order is run order: the baseline runs before the figures compared with it.
BENCHMARK(BM_FrameEmptyScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTilesSixTurning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameShapePuzzleDragging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameNumberPuzzleDragging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSumDragging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSeriesDragging)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
