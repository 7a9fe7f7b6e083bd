// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Custom analytics events with named parameters. With a queue set (UseQueue), each event is kept
// in the device's durable queue with its day only, for the uploader to send; without one it is
// appended as one JSON line, {"day": "YYYY-MM-DD", "event": name, "params": {...}} (parameters in
// the order given), to DataFolder "analytics.jsonl" or the file set with SetFile. Switched off
// (SetEnabled(false)), events are dropped at once: nothing is kept or sent. Recording keeps
// events in memory instead, for tests. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvora::platform {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
};

class AnalyticsSink {
public:
  /// Records one event, e.g. LogEvent("level_end", {{"level", "1-1"}, {"points", 12}}).
  /// An empty name is refused with a warning; a file that cannot be written is reported once.
  static void LogEvent(std::string_view name, const AnalyticsParams& params = {});

  /// Writes to `file` from now on; empty returns to the data folder's file.
  static void SetFile(const std::filesystem::path& file);
  /// Keeps events in `queue` from now on (not owned; nullptr returns to the file).
  static void UseQueue(class AnalyticsQueue* queue);
  /// Off: every event is dropped unseen.
  static void SetEnabled(bool on);
  static bool Enabled();
  /// The UTC day of now, "YYYY-MM-DD": the finest time an event carries.
  static std::string Today();
  static void SetRecording(bool on);
  static std::vector<AnalyticsEvent> Recorded();
  static void ClearRecorded();
};

}  // namespace kelvora::platform
