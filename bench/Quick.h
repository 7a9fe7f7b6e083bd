// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A quick run (KELVORA_BENCH_QUICK set, as CI's bench/smoke.sh does): every benchmark only a few
// times, to show that none of them fails; its figures mean nothing. Benchmarks that fix their own
// iterations or time take them through these.
#include <algorithm>
#include <cstdlib>

namespace kelvora::bench {

inline bool Quick() {
  static const bool quick = std::getenv("KELVORA_BENCH_QUICK") != nullptr;
  return quick;
}
inline int Iterations(int n) { return Quick() ? std::min(n, 2) : n; }
inline double MinTime(double seconds) { return Quick() ? 0.01 : seconds; }

}  // namespace kelvora::bench
