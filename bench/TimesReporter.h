// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The console report, keeping each benchmark's adjusted real time (ns) by name, so that a
// benchmark's main can print one figure as a multiple of its yardstick measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::bench {

class TimesReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  /// `ours` / `base`, when both ran and the base took any time.
  std::optional<double> Ratio(const std::string& ours, const std::string& base) const {
    auto o = times.find(ours), b = times.find(base);
    if (o == times.end() || b == times.end() || b->second <= 0) return std::nullopt;
    return o->second / b->second;
  }
  std::map<std::string, double> times;
};

}  // namespace kelvora::bench
