// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one saved-data read and one save, against the bare preferences store measured in the
// same run: a read is one store lookup plus a SHA-1 check, a save one durable transaction of the
// value and its check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/TimesReporter.h"
#include "core/DataManager.h"
#include "platform/base/Log.h"
#include "platform/services/Preferences.h"

namespace {

using kelvora::DataManager;
using kelvora::platform::Preferences;

std::filesystem::path g_folder;

void OpenStore(bool onDisk) {
  Preferences::OpenAt(onDisk ? g_folder / "bench-preferences.db" : std::filesystem::path(":memory:"));
  Preferences::DeleteAll();
  DataManager::Guardar("Estrellas", 42);
}

void BM_StoreGetInt(benchmark::State& state) {
  OpenStore(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(Preferences::GetInt("Estrellas", 0));
}

void BM_DataManagerLeer(benchmark::State& state) {
  OpenStore(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(DataManager::GetEstrellas());
}

void BM_StoreSetInt(benchmark::State& state) {
  OpenStore(state.range(0) != 0);
  int v = 0;
  for (auto _ : state) Preferences::SetInt("Estrellas", ++v);
}

void BM_DataManagerGuardar(benchmark::State& state) {
  OpenStore(state.range(0) != 0);
  int v = 0;
  for (auto _ : state) DataManager::Guardar("Estrellas", ++v);
}

// Argument: 0 in memory, 1 the durable file the game uses.
BENCHMARK(BM_StoreGetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_DataManagerLeer)->Arg(0)->Arg(1);
BENCHMARK(BM_StoreSetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_DataManagerGuardar)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
  kelvora::platform::Log::SetPrinting(false);
  g_folder = std::filesystem::temp_directory_path() / "kelvora-bench-datamanager";
  std::filesystem::create_directories(g_folder);
  benchmark::Initialize(&argc, argv);
  kelvora::bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* what, const std::string& ours, const std::string& base) {
    if (auto r = reporter.Ratio(ours, base)) std::printf("%-28s %8.2fx the bare store\n", what, *r);
  };
  ratio("read, in memory:", "BM_DataManagerLeer/0", "BM_StoreGetInt/0");
  ratio("read, durable file:", "BM_DataManagerLeer/1", "BM_StoreGetInt/1");
  ratio("save, in memory:", "BM_DataManagerGuardar/0", "BM_StoreSetInt/0");
  ratio("save, durable file:", "BM_DataManagerGuardar/1", "BM_StoreSetInt/1");
  benchmark::Shutdown();
  Preferences::Close();
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
  return 0;
}
