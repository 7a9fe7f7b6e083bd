#pragma once
// Custom analytics events with named parameters. Each event is appended as one JSON line,
// {"time": <Unix seconds>, "event": name, "params": {...}} (parameters in the order given), to
// DataFolder "analytics.jsonl" or the file set with SetFile. Recording keeps events in memory
// instead, for tests. Main thread only.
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
  static void SetRecording(bool on);
  static std::vector<AnalyticsEvent> Recorded();
  static void ClearRecorded();
};

}  // namespace kelvora::platform
