// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/AnalyticsSink.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

// Parses the file line by line, so the size of the result is the number of records written. A file
// that cannot be opened gives an empty vector, and a line that is not valid JSON makes parse
// throw, which fails the test. The ordered type keeps keys as written, which the dump() comparison
// below depends on.
std::vector<nlohmann::ordered_json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

}  // namespace

TEST(AnalyticsSink, EventsAreAppendedAsJsonLines) {
  TempFolder dir;
  AnalyticsSink::SetFile(dir / "events.jsonl");
  AnalyticsSink::LogEvent("level_end", {{"level", "1-1"}, {"points", 12}, {"ratio", 0.5}});
  AnalyticsSink::LogEvent("menu_open");
  // A lone 0xFF byte is not valid UTF-8, and an unescaped newline would split this record over two
  // lines.
  AnalyticsSink::LogEvent("odd", {{"text", std::string("a\xFF\"\n")}});
  auto lines = Lines(dir / "events.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "level_end");
  EXPECT_EQ(lines[0]["params"].dump(), R"({"level":"1-1","points":12,"ratio":0.5})");
  // No time finer than the day is kept.
  EXPECT_FALSE(lines[0].contains("time"));
  EXPECT_EQ(lines[0]["day"], AnalyticsSink::Today());
  EXPECT_EQ(AnalyticsSink::Today().size(), 10u);
  EXPECT_TRUE(lines[1]["params"].empty());
  // The bad byte comes back as U+FFFD (EF BF BD); the quote and newline survive the round trip.
  EXPECT_EQ(lines[2]["params"]["text"], "a\xEF\xBF\xBD\"\n");
  // The target file is static state, so it is reset for the tests that follow.
  AnalyticsSink::SetFile({});
}

TEST(AnalyticsSink, DefaultFileIsInTheDataFolder) {
  TempFolder dir;
  // No file is set here, so the folder comes from the environment when the event is logged.
  setenv("KELVORA_DATA_DIR", dir.Path().c_str(), 1);
  AnalyticsSink::LogEvent("start");
  EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 1u);
  unsetenv("KELVORA_DATA_DIR");
}

TEST(AnalyticsSink, RecordingKeepsEventsInMemoryAndRefusesNamelessOnes) {
  TempFolder dir;
  AnalyticsSink::SetFile(dir / "events.jsonl");
  AnalyticsSink::SetRecording(true);
  // Leftovers from an earlier recording would upset the count of one below.
  AnalyticsSink::ClearRecorded();
  LogCapture capture;
  AnalyticsSink::LogEvent("witch_done", {{"witch", 3}});
  AnalyticsSink::LogEvent("");
  auto events = AnalyticsSink::Recorded();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "witch_done");
  // std::get throws if the int was stored as another alternative of the variant.
  EXPECT_EQ(std::get<std::int64_t>(events[0].params.at(0).second), 3);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "without a name"));
  EXPECT_FALSE(std::filesystem::exists(dir / "events.jsonl"));
  AnalyticsSink::SetRecording(false);
  AnalyticsSink::ClearRecorded();
  AnalyticsSink::SetFile({});
}

TEST(AnalyticsSink, UnwritableFileIsReportedOnce) {
  TempFolder dir;
  // The parent folder does not exist, so both writes fail but share one message.
  AnalyticsSink::SetFile(dir / "missing-folder" / "events.jsonl");
  LogCapture capture;
  AnalyticsSink::LogEvent("a");
  AnalyticsSink::LogEvent("b");
  EXPECT_EQ(capture.Count("AnalyticsSink: cannot write"), 1);
  AnalyticsSink::SetFile({});
}
