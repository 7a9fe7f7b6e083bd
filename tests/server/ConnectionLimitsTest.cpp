// SPDX-License-Identifier: GPL-3.0-or-later
// One client cannot crowd everyone else out: connections are capped per peer address with a
// reserve for new peers, a connection that says nothing is dropped early, refusals are summed
// up in the log, and running out of file descriptors pauses accepting instead of spinning.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <filesystem>
#include <thread>

#include "ServerTestSupport.h"
#include "online/protocol/AccountReply.h"
#include "online/protocol/Checksum.h"
#include "online/protocol/CodeRequest.h"
#include "online/protocol/PasskeyRequest.h"
#include "online/protocol/Paths.h"
#include "online/protocol/ProtocolDefaults.h"
#include "platform/base/Log.h"
#include "server/HttpServer.h"

using namespace kelvora::protocol;
using namespace kelvora::server;
using namespace kelvora::server::test;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

int Lines(const std::string& log, const std::string& fragment) {
  int n = 0;
  for (auto at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++n;
  return n;
}

bool ClosedByServer(tcp::socket& s) {
  char byte;
  boost::system::error_code ec;
  net::read(s, net::buffer(&byte, 1), ec);
  return ec == net::error::eof || ec == net::error::connection_reset;
}

}  // namespace

// A flood of idle sockets from one address, reopened as fast as they are closed, while a parent
// signs in from another address: every one of the parent's logins goes through.
TEST(ConnectionLimits, OneClientCannotLockOthersOut) {
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_MAX_CONNECTIONS", "120"},
                                                      {"KELVORA_SERVER_MAX_CONNECTIONS_PER_CLIENT", "16"},
                                                      {"KELVORA_SERVER_CONNECTION_RESERVE", "10"},
                                                      {"KELVORA_SERVER_FIRST_REQUEST_TIMEOUT_SECONDS", "1"},
                                                      {"KELVORA_SERVER_LOG_INTERVAL_SECONDS", "1"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string salt(defaults::kSalt);
  TestClient parent(server.Port(), "127.0.0.2");
  Device tablet = Device::Named("tablet", "parent@example.org");
  auto outbox = dir.String() + "/data/outbox";
  ASSERT_EQ(parent.Post(path::kRegister, "mail=parent%40example.org&accepts_privacy=true&cs=" +
                                             Checksum::Make("parent@example.orgtrue", salt) + "&lang=en")
                .status,
            200);
  std::optional<std::string> code;
  for (int i = 0; i < 300 && !code; ++i) {
    code = LatestCodeIn(outbox, tablet.mail);
    if (!code) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(code);
  auto otp = AccountReply::Parse(
      parent.PostForm(path::kCode, CodeRequest{tablet.mail, *code, tablet.device, "m", 2, ""}.ToForm(salt)).body);
  ASSERT_TRUE(otp && otp->result == "ok");
  tablet.passkey = otp->passkey;

  std::atomic<bool> stop{false};
  std::atomic<int> attempts{0};
  std::thread flood([&] {
    net::io_context ioc;
    std::vector<std::unique_ptr<tcp::socket>> open;
    while (!stop) {
      auto s = std::make_unique<tcp::socket>(ioc);
      boost::system::error_code ec;
      s->connect({net::ip::make_address("127.0.0.1"), server.Port()}, ec);
      ++attempts;
      if (!ec) open.push_back(std::move(s));
      if (open.size() > 300) open.erase(open.begin(), open.begin() + 100);  // reopen as they go
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int ok = 0;
  for (int i = 0; i < 30; ++i) {
    auto reply = AccountReply::Parse(
        parent.PostForm(path::kLogin, PasskeyRequest{tablet.mail, tablet.passkey, tablet.device, 2, ""}.ToForm(salt)).body);
    ok += reply && reply->result == "ok";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  stop = true;
  flood.join();
  EXPECT_EQ(ok, 30);
  EXPECT_GT(attempts.load(), 300);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  std::string log = server.Log();
  // Refusals are summed up once a second, not logged per socket.
  EXPECT_GE(Lines(log, "Http: refused"), 1) << log;
  EXPECT_LE(Lines(log, "Http: refused"), 6) << log;
}

// Many addresses with one idle socket each fill every connection: a parent's login still gets
// in, since a connection that has sent no request yet (the oldest first) makes room for it.
TEST(ConnectionLimits, IdleSocketsFromManyAddressesLockNoOneOut) {
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.env = {{"KELVORA_SERVER_MAX_CONNECTIONS", "200"},
                                                      {"KELVORA_SERVER_CONNECTION_RESERVE", "20"},
                                                      {"KELVORA_SERVER_FIRST_REQUEST_TIMEOUT_SECONDS", "60"},
                                                      {"KELVORA_SERVER_LOG_INTERVAL_SECONDS", "1"}}});
  ASSERT_NE(server.Port(), 0) << server.Log();
  const std::string salt(defaults::kSalt);
  Device tablet = Device::Named("tablet", "parent@example.org");
  {
    TestClient parent(server.Port(), "127.0.0.2");
    ASSERT_TRUE(SignIn(server, parent, tablet, dir.String() + "/data/outbox", salt));
  }
  // 600 addresses open one socket each and say nothing, three times what the server takes.
  net::io_context ioc;
  std::vector<std::unique_ptr<tcp::socket>> idle;
  for (int n = 0; n < 600; ++n) {
    auto s = std::make_unique<tcp::socket>(ioc);
    boost::system::error_code ec;
    s->open(tcp::v4(), ec);
    std::string source = "127.1." + std::to_string(n / 250) + "." + std::to_string(1 + n % 250);
    if (!ec) s->bind({net::ip::make_address(source), 0}, ec);
    if (!ec) s->connect({net::ip::make_address("127.0.0.1"), server.Port()}, ec);
    if (!ec) idle.push_back(std::move(s));
  }
  ASSERT_GE(idle.size(), 400u) << "the idle sockets could not be opened";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int ok = 0;
  for (int i = 0; i < 40; ++i) {
    TestClient parent(server.Port(), "127.0.0.2");  // a new connection each time
    auto reply = AccountReply::Parse(
        parent.PostForm(path::kLogin, PasskeyRequest{tablet.mail, tablet.passkey, tablet.device, 2, ""}.ToForm(salt)).body);
    ok += reply && reply->result == "ok";
  }
  EXPECT_EQ(ok, 40);
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_GE(Lines(server.Log(), "that had sent no request yet"), 1) << server.Log();
}

// A connection that has sent nothing is dropped after the first-request deadline; one that has
// made a request may idle for the longer keep-alive time.
TEST(ConnectionLimits, SilentConnectionsGetAShorterDeadline) {
  TempFolder dir;
  auto settings = TestSettings(dir.String());
  settings.firstRequestTimeoutSeconds = 1;
  settings.requestTimeoutSeconds = 10;
  RunningServer server(settings);
  net::io_context ioc;
  tcp::socket silent(ioc);
  silent.connect({net::ip::make_address("127.0.0.1"), server.Port()});
  TestClient talker(server.Port());
  ASSERT_EQ(talker.Get(path::kHealth).status, 200);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ClosedByServer(silent));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // The talker's connection is still the same one after the silent one was dropped.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(talker.Raw("GET /health HTTP/1.1\r\nHost: x\r\n\r\n").status, 200);
}

// With the open-file limit below what max_connections would need, the server lowers the cap at
// start and says so once.
TEST(ConnectionLimits, CapFitsTheOpenFileLimit) {
  TempFolder dir;
  ServerProcess server(dir.String() + "/data", {.inChild = [] {
                                                rlimit limit{200, 200};
                                                setrlimit(RLIMIT_NOFILE, &limit);
                                              }});
  ASSERT_NE(server.Port(), 0) << server.Log();
  std::string log = server.Log();
  EXPECT_EQ(Lines(log, "open-file limit is 200"), 1) << log;
  EXPECT_NE(log.find("instead of 10000"), std::string::npos) << log;
  EXPECT_EQ(TestClient(server.Port()).Get(path::kHealth).status, 200);
}

// Out of descriptors, accept would fail at once again and again. The server pauses and sheds a
// waiting connection instead: little CPU, a few log lines, and it serves again once
// descriptors are free.
TEST(ConnectionLimits, RunningOutOfDescriptorsDoesNotSpin) {
  struct Echo : RequestHandler {
    void Handle(HttpRequest, Done done) override { done(HttpResponse::Json(200, R"({"result":"ok"})", "ok")); }
  } handler;
  TempFolder dir;
  auto settings = TestSettings(dir.String());
  settings.maxConnections = 1000;
  settings.maxConnectionsPerClient = 1000;
  settings.logIntervalSeconds = 1;
  kelvora::platform::LogCapture capture;
  HttpServer http(settings, handler);
  ASSERT_FALSE(http.Listen());
  http.Run();

  net::io_context ioc;
  std::vector<std::unique_ptr<tcp::socket>> clients;
  for (int i = 0; i < 60; ++i) {
    clients.push_back(std::make_unique<tcp::socket>(ioc));
    clients.back()->open(tcp::v4());
  }
  int used = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++used;
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(used + 8);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  for (auto& c : clients) {
    boost::system::error_code ec;
    c->connect({net::ip::make_address("127.0.0.1"), http.Port()}, ec);
  }
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  getrusage(RUSAGE_SELF, &after);
  auto cpu = [](const rusage& r) { return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6; };
  double spent = cpu(after) - cpu(before);
  // The limit goes back first: what the server does with the closed connections then (and what
  // the sanitizers' runtime may need for it) has descriptors again.
  setrlimit(RLIMIT_NOFILE, &saved);
  clients.clear();
  EXPECT_LT(spent, 0.5) << "CPU seconds while out of descriptors";
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_GE(capture.Count("out of file descriptors"), 1);
  EXPECT_LE(capture.Count("out of file descriptors"), 4);
  EXPECT_EQ(TestClient(http.Port()).Get("/anything").status, 200);
  http.Shutdown();
}
