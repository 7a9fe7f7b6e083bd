// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/AnalyticsManager.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/AnalyticsSink.h"
#include "ads/AnalyticsUploader.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/ServerProcess.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using platform::AnalyticsQueue;

TEST(AnalyticsQueue, KeepsEventsAcrossARestartAndDropsTheOldestPastItsBound) {
  const kelvora::testing::TempFolder dir;
  {
    // The inner block closes this queue before the file is opened again, so the checks after it
    // read what was stored on disk.
    auto q = AnalyticsQueue::Open(dir / "prefs.db");
    ASSERT_TRUE(q);
    for (std::size_t i = 0; i < AnalyticsQueue::kMaxEvents + 5; ++i)
      ASSERT_TRUE(q->Push("2026-12-24", "e" + std::to_string(i), "{}"));
    EXPECT_EQ(q->Size(), AnalyticsQueue::kMaxEvents);
  }
  auto q = AnalyticsQueue::Open(dir / "prefs.db");
  EXPECT_EQ(q->Size(), AnalyticsQueue::kMaxEvents);
  auto batch = q->NextBatch(3);
  ASSERT_TRUE(batch);
  auto j = nlohmann::json::parse(batch->json);
  // Events e0 to e4 are the five beyond the bound, so e5 is the oldest one left and opens the
  // batch, followed by e6 and e7.
  EXPECT_EQ(j["events"][0]["name"], "e5") << "the five oldest went first";
  EXPECT_EQ(j["events"].size(), 3u);
  EXPECT_FALSE(j["events"][0].contains("time"));
}

// Traces four events through two batches: a and b form the first, d arrives while it is pending,
// and c and d form the second after the acknowledgement.
TEST(AnalyticsQueue, ABatchKeepsItsIdUntilAcknowledged) {
  auto q = AnalyticsQueue::Open(":memory:");
  for (const char* n : {"a", "b", "c"}) q->Push("2026-12-24", n, R"({"k":1})");
  auto first = q->NextBatch(2);
  ASSERT_TRUE(first);
  // Arrives while the first batch is unacknowledged and must not change that batch.
  q->Push("2026-12-24", "d", "{}");
  // Sent again after a failure: the same id and the same events, so the server counts it once.
  auto again = q->NextBatch(2);
  EXPECT_EQ(again->id, first->id);
  EXPECT_EQ(again->json, first->json);
  q->Acknowledge(first->id);
  auto next = q->NextBatch(10);
  EXPECT_NE(next->id, first->id);
  // Up to ten were allowed, but only the two events outside the acknowledged batch remain.
  EXPECT_EQ(next->count, 2u);  // c and d
  q->Acknowledge(next->id);
  EXPECT_FALSE(q->NextBatch(10));
}

TEST(AnalyticsSink, SwitchedOffKeepsNothing) {
  auto q = AnalyticsQueue::Open(":memory:");
  platform::AnalyticsSink::UseQueue(q.get());
  platform::AnalyticsSink::SetEnabled(false);
  AnalyticsManager::EnviarZonaDidactica("N");
  EXPECT_EQ(q->Size(), 0u);
  // The switch is global state, so turning it on again also leaves it on for later tests.
  platform::AnalyticsSink::SetEnabled(true);
  AnalyticsManager::EnviarZonaDidactica("N");
  EXPECT_EQ(q->Size(), 1u);
  // The sink was given a plain pointer, so it is detached before the queue is destroyed at the end
  // of the test.
  platform::AnalyticsSink::UseQueue(nullptr);
}

TEST(AnalyticsManager, NamesCarryTheLevelAndTheDifficulty) {
  platform::AnalyticsSink::SetRecording(true);
  // Removes whatever earlier tests in the same process recorded, so that the count of six and the
  // indexes below hold.
  platform::AnalyticsSink::ClearRecorded();
  AnalyticsManager::EnviarResultadoNivel("3", "F", "exito", 40, 2);
  AnalyticsManager::EnviarResultadoMinijuego("2", "N", "inicio", 0);
  AnalyticsManager::EnviarZonaDidactica("N");
  AnalyticsManager::EnviarJuegoZonaDidactica("Puzzle", "F");
  AnalyticsManager::EnviarPantallaValorar(3, "nunca");
  AnalyticsManager::SendWebViewShown("pebblo", 2, "es");
  auto ev = platform::AnalyticsSink::Recorded();
  platform::AnalyticsSink::SetRecording(false);
  // Stops the test here on a wrong count, since the loop and the lookups below index into the
  // list.
  ASSERT_EQ(ev.size(), 6u);
  const char* names[] = {"Nivel-3-F", "Minijuego-2-N", "ZonaDidactica", "ZD-Puzzle-F", "PantallaValorar3",
                         "WebView_Show-pebblo-2-es"};
  for (std::size_t i = 0; i < ev.size(); ++i) EXPECT_EQ(ev[i].name, names[i]);
  ASSERT_EQ(ev[0].params.size(), 3u);
  EXPECT_EQ(ev[0].params[0].first, "resultado");
  EXPECT_EQ(std::get<std::string>(ev[0].params[0].second), "exito");
  // std::get also checks the stored type: the score must be held as a 64-bit integer, as any other
  // alternative would throw.
  EXPECT_EQ(std::get<std::int64_t>(ev[0].params[1].second), 40);
  // The difficulty travels as a parameter here, because the name ZonaDidactica does not carry it.
  EXPECT_EQ(std::get<std::string>(ev[2].params[0].second), "N");
}

// The uploader against a real kelvora-server, which keeps counts only.
class AnalyticsUpload : public online_testing::OnlineFixture {
protected:
  // Runs the server binary's report command as a separate process on the same data folder. If it
  // cannot be started the result is empty, and the searches for expected text then fail.
  std::string Report(const fs::path& data) {
    std::string cmd = online_testing::ServerProcess::Binary() + " report --days 2 --data " + data.string() + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    if (p) pclose(p);
    return out;
  }
};

TEST_F(AnalyticsUpload, EventsWaitForTheServerAndAreCountedOnce) {
  const kelvora::testing::TempFolder dir;
  // Shared ownership lets both uploaders and the test use one queue, so events left by the first
  // uploader are there for the second.
  auto queue = std::shared_ptr<AnalyticsQueue>(AnalyticsQueue::Open(dir / "prefs.db"));
  platform::AnalyticsSink::UseQueue(queue.get());
  AnalyticsManager::EnviarResultadoNivel("1-1", "F", "exito", 30, 2);
  AnalyticsManager::EnviarResultadoNivel("1-1", "F", "exito", 30, 2);
  AnalyticsManager::EnviarResultadoMinijuego("2", "N", "inicio", 0);
  platform::AnalyticsSink::UseQueue(nullptr);

  {
    // No server yet: the events stay, nothing is lost.
    AnalyticsUploader down(queue, "http://127.0.0.1:" + std::to_string(test_support::ClosedPort()), 0.05f);
    down.SendNow();
    // The uploader advances through BeginFrame, so the wait has to call it on each step until the
    // failed attempt is over.
    ASSERT_TRUE(StepUntil([&] {
      down.BeginFrame();
      return !down.InFlight();
    }));
    EXPECT_EQ(queue->Size(), 3u);
  }
  // Reading the batch does not remove it. Until it is acknowledged it keeps this id, so the
  // uploader below sends the same id and the test can repeat it later.
  const std::string pendingId = queue->NextBatch(200)->id;

  fs::create_directories(dir / "server");
  online_testing::ServerProcess server(dir / "server");
  ASSERT_NE(server.Port(), 0) << server.Log();
  {
    // The batch that may have reached a server before, sent again by hand: counted once.
    AnalyticsUploader up(queue, server.BaseUrl(), 0.05f);
    up.SendNow();
    // Waits for both conditions: the queue is empty once the batch is acknowledged, and no request
    // may still be running when the uploader is destroyed.
    ASSERT_TRUE(StepUntil([&] {
      up.BeginFrame();
      return queue->Size() == 0 && !up.InFlight();
    })) << server.Log();
  }
  // Only the id matters for the duplicate check. If the server took this batch as new, the total
  // would be 4 events instead of 3.
  auto batch = nlohmann::json::parse(R"({"events":[{"day":"2026-12-24","name":"Nivel-1-1-F","params":{}}]})");
  batch["id"] = pendingId;
  // Single quotes keep the JSON's double quotes intact through the shell. Without a fail option
  // curl exits with 0 for an HTTP error status too, so the check below proves only that the
  // exchange took place.
  std::string again = "curl -s -o /dev/null -d 'batch=" + batch.dump() + "' " + server.BaseUrl() + "/analytics/batch.php";
  ASSERT_EQ(std::system(again.c_str()), 0);

  const std::string report = Report(dir / "server");
  // The two equal level events are one row counted twice; the batch sent again added nothing.
  std::istringstream lines(report);
  std::string line, row;
  while (std::getline(lines, line))
    if (line.find("Nivel-1-1-F") != std::string::npos) row = line;
  // The parameters are expected in alphabetical order of their keys, although the event is
  // recorded with resultado first.
  EXPECT_NE(row.find(R"({"estrellas":2,"puntos":30,"resultado":"exito"})"), std::string::npos) << report;
  // Takes the row from its last non-blank character to the end, so a row that ends in the count 2
  // yields "2".
  EXPECT_EQ(row.substr(row.find_last_not_of(' ') ), "2") << report;
  // Two equal level results and one minigame start make three.
  EXPECT_NE(report.find("3 events"), std::string::npos) << report;
  EXPECT_EQ(report.find("device"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
