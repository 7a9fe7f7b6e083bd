// SPDX-License-Identifier: GPL-3.0-or-later
// Answered requests are on disk: across a clean restart, across kill -9 in the middle of writes,
// and SIGTERM lets the requests in flight finish.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <random>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PostgresCluster.h"
#include "ServerTestSupport.h"
#include "server/HttpServer.h"
#include "online/protocol/AccountReply.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/ProtocolDefaults.h"
#include "online/protocol/RegisterRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;

TEST(Durability, DataSurvivesARestart) {
  TempFolder dir;
  Device tablet = Device::Named("tablet", "kid@example.org");
  std::string salt;
  {
    RunningServer server(TestSettings(dir.String()));
    salt = server.Settings().salt;
    TestClient client(server.Port());
    ASSERT_TRUE(SignIn(server, client, tablet, salt));
    ASSERT_EQ(ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Stars(7), "500", true, salt)).body)->result, "ok");
  }
  RunningServer again(TestSettings(dir.String()));
  TestClient client(again.Port());
  auto login = AccountReply::Parse(
      client.PostForm(path::kLogin, PasskeyRequest{tablet.mail, tablet.passkey, tablet.device, 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->IsSignedLoginFor(tablet.device, salt));
  auto stored = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Stars(0), "1", false, salt)).body);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->result, "update");
  EXPECT_EQ(stored->progress, Stars(7));
}

// Writes stream in; the process is killed without warning. Every write that was answered "ok"
// before the kill is there after the restart.
TEST(Durability, KillNineDuringWritesLosesNothingAnswered) {
  TempFolder dir;
  std::string salt(kelvora::protocol::defaults::kSalt);
  Device tablet = Device::Named("tablet", "kid@example.org");
  std::atomic<int> lastAcknowledged{0};
  {
    ServerProcess process(dir.String());
    ASSERT_NE(process.Port(), 0) << process.Log();
    TestClient client(process.Port());
    // Sign in through the outbox the binary writes.
    struct Waiter {
      static std::optional<std::string> Code(const std::string& outbox, const std::string& mail) {
        for (int i = 0; i < 300; ++i) {
          if (auto c = LatestCodeIn(outbox, mail)) return c;
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
      }
    };
    ASSERT_EQ(client.PostForm(path::kRegister, RegisterRequest{tablet.mail, true, "en", ""}.ToForm(salt)).status, 200);
    auto code = Waiter::Code(dir.String() + "/outbox", tablet.mail);
    ASSERT_TRUE(code);
    auto otp = AccountReply::Parse(client.PostForm(path::kCode, CodeRequest{tablet.mail, *code, tablet.device, "m", 2, ""}.ToForm(salt)).body);
    ASSERT_TRUE(otp && otp->result == "ok");
    tablet.passkey = otp->passkey;

    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    std::mutex ackMutex;
    std::atomic<int> next{1};
    for (int w = 0; w < 4; ++w)
      writers.emplace_back([&] {
        TestClient c(process.Port());
        while (!stop) {
          int n = next++;
          auto r = c.PostForm(path::kProgress, ProgressForm(tablet, Stars(n), std::to_string(1000 + n), false, salt));
          auto parsed = ProgressReply::Parse(r.body);
          if (r.status == 200 && parsed && parsed->result == "ok") {
            std::lock_guard lock(ackMutex);
            if (n > lastAcknowledged) lastAcknowledged = n;
          }
          if (r.status == 0) return;  // the server is gone
        }
      });
    // Kill in the middle of the stream, once a fair number of writes were answered.
    for (int i = 0; i < 1000 && lastAcknowledged < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(process.Signal(SIGKILL), -SIGKILL);
    stop = true;
    for (auto& t : writers) t.join();
  }
  ASSERT_GT(lastAcknowledged.load(), 10);
  ServerProcess restarted(dir.String());
  ASSERT_NE(restarted.Port(), 0) << restarted.Log();
  TestClient client(restarted.Port());
  auto stored = ProgressReply::Parse(client.PostForm(path::kProgress, ProgressForm(tablet, Stars(0), "1", false, salt)).body);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->result, "update");
  auto record = ProgressRecord::ParseStrict(stored->progress);
  ASSERT_TRUE(record);
  // Newer stamps win, so the stored copy is the newest write that reached the disk.
  EXPECT_GE(record->stars, lastAcknowledged.load());
  EXPECT_EQ(std::to_string(1000 + record->stars), stored->timestamp);
  EXPECT_EQ(restarted.Signal(SIGTERM), 0);
}

TEST(Durability, SigtermStopsCleanly) {
  TempFolder dir;
  ServerProcess process(dir.String());
  ASSERT_NE(process.Port(), 0) << process.Log();
  TestClient client(process.Port());
  EXPECT_EQ(client.Get(path::kHealth).status, 200);
  EXPECT_EQ(process.Signal(SIGTERM), 0);
  EXPECT_NE(process.Log().find("Server: stopped"), std::string::npos) << process.Log();
}

// A request still being worked on when shutdown begins gets its answer, and shutdown waits for it.
TEST(Durability, ShutdownFinishesRequestsInFlight) {
  struct SlowHandler : RequestHandler {
    std::atomic<bool> started{false};
    std::vector<std::thread> workers;
    void Handle(HttpRequest, Done done) override {
      started = true;
      workers.emplace_back([done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        done(HttpResponse::Json(200, "{\"result\":\"ok\"}", "ok"));
      });
    }
    ~SlowHandler() override {
      for (auto& t : workers) t.join();
    }
  } handler;
  TempFolder dir;
  auto settings = TestSettings(dir.String());
  HttpServer http(settings, handler);
  ASSERT_FALSE(http.Listen());
  http.Run();
  Reply reply;
  std::thread client([&] { reply = TestClient(http.Port()).Get("/slow"); });
  while (!handler.started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto begin = std::chrono::steady_clock::now();
  http.Shutdown();
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(200));
  client.join();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "{\"result\":\"ok\"}");
  // Nothing new is taken after shutdown.
  EXPECT_EQ(TestClient(http.Port()).Get("/slow").status, 0);
}

TEST(Durability, TwoInstancesShareOnePostgres) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  TempFolder dir;
  std::string url = cluster.FreshDatabase();
  auto a = TestSettings(dir.String() + "/a");
  auto b = TestSettings(dir.String() + "/b");
  a.databaseUrl = b.databaseUrl = url;
  b.outboxDir = a.OutboxDir();
  RunningServer first(a);
  RunningServer second(b);
  TestClient toFirst(first.Port());
  TestClient toSecond(second.Port());
  Device tablet = Device::Named("tablet", "kid@example.org");
  ASSERT_TRUE(SignIn(first, toFirst, tablet, a.salt));
  // The passkey issued by one instance is good at the other; progress stored by one is seen by the other.
  auto login = AccountReply::Parse(
      toSecond.PostForm(path::kLogin, PasskeyRequest{tablet.mail, tablet.passkey, tablet.device, 2, ""}.ToForm(b.salt)).body);
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->IsSignedLoginFor(tablet.device, b.salt));
  ASSERT_EQ(ProgressReply::Parse(toFirst.PostForm(path::kProgress, ProgressForm(tablet, Stars(3), "10", true, a.salt)).body)->result, "ok");
  auto seen = ProgressReply::Parse(toSecond.PostForm(path::kProgress, ProgressForm(tablet, Stars(1), "5", false, b.salt)).body);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->result, "update");
  EXPECT_EQ(seen->progress, Stars(3));
}

namespace {

// Whether process `pid` holds a POSIX lock on the file at `path`, read from the fdinfo of its own
// descriptors of that file. (The system-wide /proc/locks is read a page at a time and can skip a
// line while other processes take and drop locks, which made a held lock look missing.)
bool HoldsLock(long pid, const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return false;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code error;
  for (const auto& descriptor : std::filesystem::directory_iterator(proc + "/fd", error)) {
    struct stat target {};
    if (::stat(descriptor.path().c_str(), &target) != 0) continue;
    if (target.st_ino != file.st_ino || target.st_dev != file.st_dev) continue;
    std::ifstream info(proc + "/fdinfo/" + descriptor.path().filename().string());
    std::string line;
    while (std::getline(info, line))
      if (line.rfind("lock:", 0) == 0 && line.find(" POSIX ") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// An operator's reader beside the running server (a query, the backups of the manual, the
// analytics report) never makes the server lose its hold on the database: across kill -9 at
// random moments, every write answered "ok" is there after the restart.
TEST(Durability, OutsideReadersCostNoAcknowledgedWrite) {
  if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "the sqlite3 command line is missing";
  TempFolder dir;
  const std::string data = dir.String() + "/data", db = data + "/kelvora.db";
  const std::string salt(kelvora::protocol::defaults::kSalt);
  constexpr int kDevices = 8, kTrials = 25;
  std::vector<Device> devices;
  for (int d = 0; d < kDevices; ++d)
    devices.push_back(Device::Named("tablet" + std::to_string(d), "kid" + std::to_string(d) + "@example.org"));
  std::vector<int> acknowledged(kDevices, 0), sent(kDevices, 0);
  const std::string quiet = " >/dev/null 2>&1";
  const std::vector<std::string> outside = {
      "sqlite3 -cmd '.timeout 3000' " + db + " 'SELECT COUNT(*) FROM progress'" + quiet,
      "sqlite3 -cmd '.timeout 3000' " + db + " \".backup '" + dir.String() + "/backup.db'\"" + quiet,
      "rm -f " + dir.String() + "/vacuum.db && sqlite3 -cmd '.timeout 3000' " + db + " \"VACUUM INTO '" +
          dir.String() + "/vacuum.db'\"" + quiet,
      std::string(KELVORA_SERVER_BINARY) + " report --data " + data + quiet,
  };
  std::mt19937 random(20270104);
  for (int trial = 0; trial <= kTrials; ++trial) {
    ServerProcess process(data);
    ASSERT_NE(process.Port(), 0) << process.Log();
    TestClient check(process.Port());
    for (int d = 0; d < kDevices; ++d) {
      if (trial == 0) {
        ASSERT_TRUE(SignIn(process, check, devices[d], data + "/outbox", salt));
        continue;
      }
      auto stored = ProgressReply::Parse(check.PostForm(path::kProgress, ProgressForm(devices[d], Stars(0), "1", false, salt)).body);
      ASSERT_TRUE(stored && stored->result == "update") << "trial " << trial << " device " << d;
      auto record = ProgressRecord::ParseStrict(stored->progress);
      ASSERT_TRUE(record);
      ASSERT_GE(record->stars, acknowledged[d]) << "trial " << trial << ": device " << d << " lost an acknowledged write";
    }
    if (trial == kTrials) break;

    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int d = 0; d < kDevices; ++d)
      writers.emplace_back([&, d] {
        TestClient c(process.Port());
        while (!stop) {
          int n = ++sent[d];
          auto r = c.PostForm(path::kProgress, ProgressForm(devices[d], Stars(n), std::to_string(1000 + n), false, salt));
          auto parsed = ProgressReply::Parse(r.body);
          if (r.status == 200 && parsed && parsed->result == "ok") acknowledged[d] = n;
          if (r.status == 0) return;  // the server is gone
        }
      });
    std::atomic<int> readersDone{0};
    std::atomic<int> locksMissing{0};
    std::mutex alive;  // held while the locks are looked at, and to kill
    bool killed = false;
    std::thread readers([&] {
      for (std::size_t i = random() % outside.size(); !stop; ++i) {
        if (std::system(outside[i % outside.size()].c_str()) == -1) break;
        std::lock_guard lock(alive);
        if (killed) break;
        if (!HoldsLock(process.Pid(), db)) ++locksMissing;
        ++readersDone;
      }
    });
    // Kill at a random moment, once at least one outside reader came and went.
    while (readersDone == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 300));
    {
      std::lock_guard lock(alive);
      killed = true;
      EXPECT_EQ(process.Signal(SIGKILL), -SIGKILL);
    }
    stop = true;
    for (auto& t : writers) t.join();
    readers.join();
    EXPECT_EQ(locksMissing.load(), 0) << "trial " << trial << ": the server held no lock on the database after an outside reader";
  }
  for (int d = 0; d < kDevices; ++d) EXPECT_GT(acknowledged[d], kTrials) << "device " << d;
}
