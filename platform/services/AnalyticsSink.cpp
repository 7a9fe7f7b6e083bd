// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/AnalyticsSink.h"

#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/DataFolder.h"
#include "platform/services/UtcClock.h"

namespace kelvora::platform {
namespace {

// Routes each event to one of three places, using a single static state shared by all calls.
// LogEvent drops nameless events, then everything while disabled; after that recording wins over
// the queue, and the queue over the JSON lines file. The setters only change this state, so a
// switch applies from the next event on.
struct State {
  std::filesystem::path file;
  bool recording = false;
  bool enabled = true;
  AnalyticsQueue* queue = nullptr;
  bool failureReported = false;
  std::vector<AnalyticsEvent> recorded;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void AnalyticsSink::LogEvent(std::string_view name, const AnalyticsParams& params) {
  if (name.empty()) {
    Log::Warning("AnalyticsSink: an event without a name was dropped");
    return;
  }
  if (!S().enabled) return;
  if (S().recording) {
    S().recorded.push_back({std::string(name), params});
    return;
  }
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // The value's own type decides the JSON type: text, integer or floating point. A repeated key
  // keeps its first place but takes the last value.
  for (const auto& [key, value] : params)
    std::visit([&, k = &key](const auto& v) { p[*k] = v; }, value);
  if (S().queue) {
    S().queue->Push(Today(), std::string(name),
                    p.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return;
  }
  nlohmann::ordered_json line = {{"day", Today()}, {"event", std::string(name)}, {"params", p}};
  std::filesystem::path file = S().file.empty() ? DataFolder::File("analytics.jsonl") : S().file;
  std::ofstream out(file, std::ios::app | std::ios::binary);
  // Texts that are not valid UTF-8 are written with U+FFFD rather than dropping the event.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out.flush();
  if (!out && !S().failureReported) {
    // Later failures stay silent until SetFile clears the flag, so a full disk does not fill the
    // log.
    S().failureReported = true;
    Log::Warning("AnalyticsSink: cannot write " + file.string() + "; events are lost");
  }
}

void AnalyticsSink::SetFile(const std::filesystem::path& file) {
  S().file = file;
  S().failureReported = false;
}

void AnalyticsSink::UseQueue(AnalyticsQueue* queue) { S().queue = queue; }

void AnalyticsSink::SetEnabled(bool on) { S().enabled = on; }

bool AnalyticsSink::Enabled() { return S().enabled; }

std::string AnalyticsSink::Today() {
  const std::time_t t = static_cast<std::time_t>(UtcClock::NowUnixSeconds());
  std::tm tm{};
  // gmtime_r fills our own tm in UTC, so the day does not depend on the device's time zone.
  gmtime_r(&t, &tm);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &tm);
  return day;
}

void AnalyticsSink::SetRecording(bool on) { S().recording = on; }

std::vector<AnalyticsEvent> AnalyticsSink::Recorded() { return S().recorded; }

void AnalyticsSink::ClearRecorded() { S().recorded.clear(); }

}  // namespace kelvora::platform
