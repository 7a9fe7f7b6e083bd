// SPDX-License-Identifier: GPL-3.0-or-later
// When the database is stuck or cannot be written: requests get a quick 503 instead of queueing
// for ever, /health answers at once and tells the truth, and SIGTERM keeps to the grace time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "ServerTestSupport.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/ProtocolDefaults.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;
using Clock = std::chrono::steady_clock;

namespace {

// Holds the database's write lock from outside, as another program might.
class OutsideLock {
public:
  explicit OutsideLock(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    // BEGIN EXCLUSIVE takes the lock now, where a plain BEGIN would wait for the first statement.
    // This connection has no busy timeout, so if someone else holds the lock it fails at once and
    // Locked() is false.
    locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~OutsideLock() {
    // Nothing was written, so the rollback only gives the lock back.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  bool Locked() const { return locked_; }

private:
  sqlite3* db_ = nullptr;
  bool locked_ = false;
};

struct Timed {
  Reply reply;
  Clock::duration took;
};

Timed Time(const std::function<Reply()>& call) {
  // The steady clock keeps a change of the system time out of the measurement.
  auto start = Clock::now();
  Reply r = call();
  return {r, Clock::now() - start};
}

}  // namespace

TEST(DatabaseTrouble, LockHeldFromOutsideGivesQuickAnswers) {
  TempFolder dir;
  const std::string data = dir.String() + "/data", salt(defaults::kSalt);
  ServerProcess server(data, {.env = {{"KELVORA_SERVER_DB_WAIT_SECONDS", "1"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  TestClient client(server.Port());
  Device tablet = Device::Named("tablet", "kid@example.org");
  ASSERT_TRUE(SignIn(server, client, tablet, data + "/outbox", salt));

  OutsideLock lock(data + "/kelvora.db");
  ASSERT_TRUE(lock.Locked());
  std::vector<std::thread> writers;
  std::vector<Timed> results(16);
  for (int i = 0; i < 16; ++i)
    writers.emplace_back([&, i] {
      TestClient c(server.Port());
      results[i] = Time([&] { return c.PostForm(path::kProgress, ProgressForm(tablet, Stars(i), std::to_string(100 + i), false, salt)); });
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto health = Time([&] { return TestClient(server.Port()).Get(path::kHealth); });
  for (auto& t : writers) t.join();
  EXPECT_LT(health.took, std::chrono::milliseconds(500));
  EXPECT_NE(health.reply.body.find("\"queue\":"), std::string::npos) << health.reply.body;
  for (const auto& r : results) {
    EXPECT_EQ(r.reply.status, 503);
    EXPECT_LT(r.took, std::chrono::milliseconds(3000));
  }
}

TEST(DatabaseTrouble, ShutdownKeepsToTheGraceTime) {
  TempFolder dir;
  const std::string data = dir.String() + "/data", salt(defaults::kSalt);
  ServerProcess server(data, {.env = {{"KELVORA_SERVER_DB_WAIT_SECONDS", "120"},
                                      {"KELVORA_SERVER_SHUTDOWN_GRACE_SECONDS", "2"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  TestClient client(server.Port());
  Device tablet = Device::Named("tablet", "kid@example.org");
  ASSERT_TRUE(SignIn(server, client, tablet, data + "/outbox", salt));
  OutsideLock lock(data + "/kelvora.db");
  ASSERT_TRUE(lock.Locked());
  // Writers come in until one waits in the queue behind the write that holds the turn (held up
  // by the lock), however slowly they get going on a busy machine: then SIGTERM.
  std::vector<std::thread> writers;
  TestClient probe(server.Port());
  bool waiting = false;
  for (int i = 0; i < 32 && !waiting; ++i) {
    writers.emplace_back([&, i] {
      TestClient c(server.Port());
      c.PostForm(path::kProgress, ProgressForm(tablet, Stars(i), std::to_string(100 + i), false, salt));
    });
    for (int poll = 0; poll < 10 && !waiting; ++poll) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      waiting = probe.Get(path::kHealth).body.find("\"queue\":0,") == std::string::npos;
    }
  }
  EXPECT_TRUE(waiting) << "no write waited in the server";
  auto start = Clock::now();
  server.Send(SIGTERM);
  auto status = server.WaitExit(std::chrono::seconds(5));
  auto took = Clock::now() - start;
  for (auto& t : writers) t.join();
  ASSERT_TRUE(status) << "still running 5 s after SIGTERM with a grace time of 2 s";
  EXPECT_EQ(*status, 0);
  EXPECT_LT(took, std::chrono::milliseconds(3500));
  EXPECT_GE(took, std::chrono::milliseconds(1500));
}

// A full disk, made with a file-size limit on the process: once a write fails, /health says so
// until a write succeeds again.
TEST(DatabaseTrouble, HealthReportsFailedWritesUntilOneSucceeds) {
  TempFolder dir;
  const std::string data = dir.String() + "/data", salt(defaults::kSalt);
  ServerProcess server(data, {.inChild = [] {
                                rlimit limit{400 * 1024, RLIM_INFINITY};
                                setrlimit(RLIMIT_FSIZE, &limit);
                              }});
  ASSERT_NE(server.Port(), 0) << server.Log();
  TestClient client(server.Port());
  Device tablet = Device::Named("tablet", "kid@example.org");
  ASSERT_TRUE(SignIn(server, client, tablet, data + "/outbox", salt));
  EXPECT_EQ(client.Get(path::kHealth).status, 200);
  int failedAt = -1;
  ProgressRecord big;
  for (int i = 1; i < 3000 && failedAt < 0; ++i) {
    big.stars = i;
    auto r = client.PostForm(path::kProgress, ProgressForm(tablet, big.ToJson(), std::to_string(1000 + i), false, salt));
    if (r.status != 200) failedAt = i;
  }
  ASSERT_GT(failedAt, 0) << "no write failed under the file-size limit";
  auto failing = client.Get(path::kHealth);
  EXPECT_EQ(failing.status, 503);
  EXPECT_NE(failing.body.find("\"last_write\":\"failed\""), std::string::npos) << failing.body;
  // Writes fail now at the client's pace: the log says so a few times, not each time.
  for (int i = 0; i < 300; ++i)
    client.PostForm(path::kProgress, ProgressForm(tablet, big.ToJson(), std::to_string(5000 + i), false, salt));
  std::string log = server.Log();
  EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 30) << log;

  rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  ASSERT_EQ(prlimit(server.Pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0);
  auto again = client.PostForm(path::kProgress, ProgressForm(tablet, Stars(5000), "999999", false, salt));
  EXPECT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(client.Get(path::kHealth).status, 200);
}
