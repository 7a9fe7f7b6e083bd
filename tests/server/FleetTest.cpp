// SPDX-License-Identifier: GPL-3.0-or-later
// Several instances on one PostgreSQL database behind a real nginx, as the operator's manual
// sets them up: they start together, share every account, link and limit, and losing one of
// them under load costs no write that was answered.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "NginxProxy.h"
#include "PostgresCluster.h"
#include "ServerTestSupport.h"
#include "online/protocol/AccountReply.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/MailRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProgressRecord.h"
#include "online/protocol/ProgressReply.h"
#include "online/protocol/ProtocolDefaults.h"
#include "online/protocol/RegisterRequest.h"
#include "server/AnalyticsStore.h"
#include "server/StorageFactory.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

std::optional<std::string> NewCode(const std::string& outbox, const std::string& mail, int before) {
  for (int i = 0; i < 500; ++i) {
    if (MailCountIn(outbox, mail) > before) return LatestCodeIn(outbox, mail);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// What every instance of a test's fleet shares: one database, one outbox for the code mails, one
// code key.
ProcessOptions FleetOptions(PostgresCluster& cluster, const std::string& outbox,
                            std::vector<std::pair<std::string, std::string>> more = {}) {
  ProcessOptions options{.env = {{"KELVORA_SERVER_DATABASE_URL", cluster.FreshDatabase()},
                                 {"KELVORA_SERVER_OUTBOX_DIR", outbox},
                                 {"KELVORA_SERVER_CODE_KEY", kTestCodeKey}}};
  options.env.insert(options.env.end(), more.begin(), more.end());
  return options;
}

bool LoginOk(TestClient& via, const Device& d, const std::string& salt) {
  auto reply = AccountReply::Parse(
      via.PostForm(path::kLogin, PasskeyRequest{d.mail, d.passkey, d.device, 2, ""}.ToForm(salt)).body);
  return reply && reply->IsSignedLoginFor(d.device, salt);
}

}  // namespace

// Every instance of a fleet may start at the same moment on a fresh database: one makes the
// schema, the others wait for it, and all come up.
TEST(Fleet, InstancesStartingTogetherOnAFreshDatabaseAllComeUp) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  for (int round = 0; round < 3; ++round) {
    ServerSettings settings;
    settings.databaseUrl = cluster.FreshDatabase();
    constexpr int kInstances = 8;
    std::atomic<int> ready{0};
    std::vector<std::string> errors(kInstances);
    std::vector<std::thread> starting;
    for (int i = 0; i < kInstances; ++i)
      starting.emplace_back([&, i] {
        ++ready;
        while (ready < kInstances) std::this_thread::yield();
        std::string error;
        if (!StorageFactory::Open(settings, true, &error)) errors[i] = "storage: " + error;
        else if (!AnalyticsStore::Open(settings, &error)) errors[i] = "analytics: " + error;
      });
    for (auto& t : starting) t.join();
    for (int i = 0; i < kInstances; ++i) EXPECT_EQ(errors[i], "") << "round " << round << " instance " << i;
  }
}

TEST(Fleet, ThreeInstancesBehindNginxShareOneDatabase) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  TempFolder dir;
  const std::string salt(defaults::kSalt), outbox = dir.String() + "/outbox";
  ProcessOptions options = FleetOptions(cluster, outbox, {{"KELVORA_SERVER_TRUSTED_PROXIES", "127.0.0.1"},
                                                           {"KELVORA_SERVER_CODE_REQUESTS_PER_CLIENT", "4"}});
  options.waitForPort = false;
  // Started at the same moment on a fresh database, as after a deployment: all come up.
  std::vector<std::unique_ptr<ServerProcess>> fleet;
  for (int i = 0; i < 3; ++i) fleet.push_back(std::make_unique<ServerProcess>(dir.String() + "/i" + std::to_string(i), options));
  std::vector<std::uint16_t> ports;
  for (auto& instance : fleet) {
    ports.push_back(instance->WaitListening());
    ASSERT_NE(ports.back(), 0) << instance->Log();
  }
  NginxProxy nginx(dir.String() + "/nginx", ports);
  if (!nginx.Available()) GTEST_SKIP() << nginx.Reason();
  std::vector<std::unique_ptr<TestClient>> direct;
  for (auto port : ports) direct.push_back(std::make_unique<TestClient>(port));

  // A code mailed through one instance is redeemed through another; the passkey holds at the third.
  Device tablet = Device::Named("tablet", "parent@example.org");
  ASSERT_EQ(AccountReply::Parse(direct[0]->PostForm(path::kRegister, RegisterRequest{tablet.mail, true, "en", ""}.ToForm(salt)).body)->result, "ok");
  auto code = NewCode(outbox, tablet.mail, 0);
  ASSERT_TRUE(code);
  auto otp = AccountReply::Parse(direct[1]->PostForm(path::kCode, CodeRequest{tablet.mail, *code, tablet.device, "m", 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(otp && otp->result == "ok");
  tablet.passkey = otp->passkey;
  EXPECT_TRUE(LoginOk(*direct[2], tablet, salt));
  // Unlinked through one, refused by the others at once.
  direct[0]->PostForm(path::kUnlink, PasskeyRequest{tablet.mail, tablet.passkey, tablet.device, 2, ""}.ToForm(salt));
  EXPECT_FALSE(LoginOk(*direct[1], tablet, salt));
  EXPECT_FALSE(LoginOk(*direct[2], tablet, salt));

  // A stranger gains nothing by spreading requests: nginx deals them round the instances, and
  // the fourth code request of one client is the last one admitted, wherever it lands.
  {
    TestClient stranger(nginx.Port(), "127.0.0.77");
    int admitted = 0;
    for (int i = 0; i < 12; ++i) {
      std::string mail = "stranger" + std::to_string(i) + "@example.org";
      std::string body = "mail=" + mail + "&cs=" + Checksum::Make(mail, salt) + "&lang=en";
      auto reply = stranger.Raw("POST /kvuser/kv-mail.php HTTP/1.1\r\nHost: x\r\nForwarded: for=198.51.100." +
                                std::to_string(i + 1) + "\r\nX-Forwarded-For: 198.51.100." + std::to_string(i + 1) +
                                "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body);
      admitted += reply.status == 200;
    }
    EXPECT_EQ(admitted, 4);
  }

  // Devices write through nginx; one instance is killed in the middle. The others go on
  // answering, and every write answered "ok" is there afterwards.
  constexpr int kDevices = 6;
  std::vector<Device> devices;
  for (int d = 0; d < kDevices; ++d) {
    devices.push_back(Device::Named("fleet" + std::to_string(d), "family" + std::to_string(d) + "@example.org"));
    TestClient via(nginx.Port(), "127.0.0." + std::to_string(10 + d));
    ASSERT_EQ(AccountReply::Parse(via.PostForm(path::kRegister, RegisterRequest{devices[d].mail, true, "en", ""}.ToForm(salt)).body)->result, "ok");
    auto c = NewCode(outbox, devices[d].mail, 0);
    ASSERT_TRUE(c);
    auto r = AccountReply::Parse(via.PostForm(path::kCode, CodeRequest{devices[d].mail, *c, devices[d].device, "m", 2, ""}.ToForm(salt)).body);
    ASSERT_TRUE(r && r->result == "ok");
    devices[d].passkey = r->passkey;
  }
  std::vector<int> acknowledged(kDevices, 0), afterKill(kDevices, 0);
  std::atomic<bool> killed{false}, stop{false};
  std::vector<std::thread> writers;
  for (int d = 0; d < kDevices; ++d)
    writers.emplace_back([&, d] {
      TestClient c(nginx.Port(), "127.0.0." + std::to_string(10 + d));
      for (int n = 1; !stop; ++n) {
        auto r = c.PostForm(path::kProgress, ProgressForm(devices[d], Stars(n), std::to_string(1000 + n), false, salt));
        auto parsed = ProgressReply::Parse(r.body);
        if (r.status == 200 && parsed && parsed->result == "ok") {
          acknowledged[d] = n;
          if (killed) ++afterKill[d];
        }
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(fleet[0]->Signal(SIGKILL), -SIGKILL);
  killed = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  stop = true;
  for (auto& t : writers) t.join();
  for (int d = 0; d < kDevices; ++d) {
    EXPECT_GT(afterKill[d], 10) << "device " << d << " was not answered once an instance was gone";
    auto stored = ProgressReply::Parse(direct[1 + d % 2]->PostForm(path::kProgress, ProgressForm(devices[d], Stars(0), "1", false, salt)).body);
    ASSERT_TRUE(stored && stored->result == "update");
    auto record = ProgressRecord::ParseStrict(stored->progress);
    ASSERT_TRUE(record);
    EXPECT_GE(record->stars, acknowledged[d]) << "device " << d << " lost an acknowledged write";
  }
}

// Two instances write the same accounts at once, each in group commits that lock the accounts
// in opposite orders: batches that wait for each other give way instead of deadlocking, and
// every write is answered as if it had been alone.
TEST(Fleet, GroupCommitsOfTwoInstancesOnTheSameAccountsNeverFail) {
  PostgresCluster cluster;
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL tests skipped: " << cluster.Reason();
  TempFolder dir;
  const std::string salt(defaults::kSalt), outbox = dir.String() + "/outbox";
  ProcessOptions options = FleetOptions(cluster, outbox);
  ServerProcess first(dir.String() + "/a", options), second(dir.String() + "/b", options);
  ASSERT_NE(first.Port(), 0) << first.Log();
  ASSERT_NE(second.Port(), 0) << second.Log();
  constexpr int kAccounts = 12, kWritersEach = 8;
  std::vector<Device> devices;
  for (int a = 0; a < kAccounts; ++a) {
    devices.push_back(Device::Named("shared" + std::to_string(a), "shared" + std::to_string(a) + "@example.org"));
    TestClient via(first.Port(), "127.0.0." + std::to_string(20 + a));
    ASSERT_TRUE(SignIn(first, via, devices.back(), outbox, salt));
  }
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0}, failed{0};
  std::atomic<std::int64_t> stamp{1000};
  std::string failure;
  std::mutex failureMutex;
  std::vector<std::thread> writers;
  for (int w = 0; w < 2 * kWritersEach; ++w)
    writers.emplace_back([&, w] {
      const bool ascending = w < kWritersEach;
      TestClient c(ascending ? first.Port() : second.Port());
      for (int n = 0; !stop; ++n) {
        int a = ascending ? (n + w) % kAccounts : kAccounts - 1 - (n + w) % kAccounts;
        auto r = c.PostForm(path::kProgress, ProgressForm(devices[a], Stars(n % 500), std::to_string(++stamp), false, salt));
        auto parsed = ProgressReply::Parse(r.body);
        if (r.status == 200 && parsed && (parsed->result == "ok" || parsed->result == "update")) {
          ++answered;
        } else {
          ++failed;
          std::lock_guard lock(failureMutex);
          failure = std::to_string(r.status) + " " + r.body;
        }
      }
    });
  std::this_thread::sleep_for(std::chrono::seconds(4));
  stop = true;
  for (auto& t : writers) t.join();
  EXPECT_GT(answered, 200);
  EXPECT_EQ(failed, 0) << "last failure: " << failure;
}
