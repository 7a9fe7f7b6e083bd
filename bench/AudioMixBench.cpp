// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of filling one device buffer. The device thread has 23 ms of audio per 1024-frame buffer;
// "audio_s_per_s" says how many seconds of sound one second of mixing produces (real-time factor).
// Baseline: the same voices summed at pitch 1 with no interpolation, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioMixer.h"

using namespace kelvora::platform;

namespace {

constexpr std::size_t kFrames = 1024;

std::shared_ptr<const AudioClip> Noise(std::size_t frames) {
  std::vector<std::int16_t> s(frames * 2);
  std::uint32_t x = 12345;
  for (auto& v : s) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<std::int16_t>(x >> 17);
  }
  return AudioClip::FromSamples("noise", std::move(s));
}

void SetRate(benchmark::State& state) {
  state.counters["audio_s_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrames / AudioClip::kSampleRate, benchmark::Counter::kIsRate);
}

void BM_BaselinePlainSum(benchmark::State& state) {
  auto clip = Noise(44100);
  const auto voices = static_cast<std::size_t>(state.range(0));
  std::vector<float> out(kFrames * 2);
  std::size_t offset = 0;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.f);
    for (std::size_t v = 0; v < voices; ++v) {
      const auto& s = clip->samples();
      for (std::size_t i = 0; i < kFrames * 2; ++i) out[i] += 0.5f / 32768.f * s[(offset + i) % s.size()];
    }
    offset += kFrames * 2;
    benchmark::DoNotOptimize(out.data());
  }
  SetRate(state);
}

void BM_MixPitched(benchmark::State& state) {
  auto clip = Noise(44100);
  AudioMixer mixer;
  for (int v = 0; v < state.range(0); ++v) mixer.Add(clip, 0.5f, 0.7f + 0.05f * static_cast<float>(v), true);
  std::vector<float> out(kFrames * 2);
  for (auto _ : state) {
    mixer.Mix(out);
    benchmark::DoNotOptimize(out.data());
  }
  SetRate(state);
}

}  // namespace

BENCHMARK(BM_BaselinePlainSum)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_MixPitched)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK_MAIN();
