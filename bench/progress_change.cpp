// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one saved change of progress with progress sync recording it (the whole progress
// re-read from the store and the record saved) against the same change with nobody listening,
// measured in the same run, on the durable preferences file the game uses. A level's end makes
// a handful of such changes at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/TimesReporter.h"
#include "core/DataManager.h"
#include "online/KVUserProgressManager.h"
#include "online/TimeManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Preferences.h"

namespace {

using kelvora::DataManager;
using kelvora::KVUserProgressManager;
using kelvora::platform::Preferences;

std::filesystem::path g_folder;

void OpenStore() {
  Preferences::OpenAt(g_folder / "bench-preferences.db");
  Preferences::DeleteAll();
}

void BM_ChangeUnheard(benchmark::State& state) {
  OpenStore();
  DataManager::ProgresoCambiado.Connect([] {});
  int v = 0;
  for (auto _ : state) DataManager::SetEstrellas(++v, false);
  DataManager::ProgresoCambiado.Disconnect();
}

void BM_ChangeRecordedBySync(benchmark::State& state) {
  OpenStore();
  auto engine = std::make_unique<kelvora::platform::Engine>();
  engine->RegisterScene("Sync", [](kelvora::platform::Scene& s) {
    s.CreateObject("TimeManager").AddComponent<kelvora::TimeManager>();
    s.CreateObject("KVUserProgressManager").AddComponent<KVUserProgressManager>();
  });
  engine->LoadSceneNow("Sync");
  DataManager::ProgresoCambiado.Connect([] { KVUserProgressManager::DataHasChange(); });
  int v = 0;
  for (auto _ : state) DataManager::SetEstrellas(++v, false);
  DataManager::ProgresoCambiado.Disconnect();
}

BENCHMARK(BM_ChangeUnheard);
BENCHMARK(BM_ChangeRecordedBySync);

}  // namespace

int main(int argc, char** argv) {
  kelvora::platform::Log::SetPrinting(false);
  g_folder = std::filesystem::temp_directory_path() / "kelvora-bench-progress-change";
  std::filesystem::create_directories(g_folder);
  benchmark::Initialize(&argc, argv);
  kelvora::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string ours = "BM_ChangeRecordedBySync", base = "BM_ChangeUnheard";
  if (auto r = reporter.Ratio(ours, base)) std::printf("a change recorded by progress sync: %.2fx the unheard change\n", *r);
  benchmark::Shutdown();
  Preferences::Close();
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
  return 0;
}
