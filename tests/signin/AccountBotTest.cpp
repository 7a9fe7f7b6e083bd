// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, played by its bots with an account: the menu bot opens the user button, the
// gate bot passes the parental gate, and the account bot signs in against a real kelvora-server,
// reading the code from the server's outbox. The run's JSON line says how it went.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "platform/services/Preferences.h"
#include "tests/online/ServerProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/LoopbackHttpServer.h"

namespace kelvora::testing {
namespace {

nlohmann::json PlayWithAccount(const std::filesystem::path& data, const std::string& baseUrl, const std::filesystem::path& outbox,
                               const std::string& env = "") {
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  const std::string cmd = env + " KELVORA_DATA_DIR=" + data.string() + " KELVORA_SERVER_BASE_URL=" + baseUrl + " " + exe +
                          " --headless --autoplay --autoplay-account abuela+kv@familia.example --outbox " +
                          outbox.string() + " --frames 4000 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  EXPECT_NE(p, nullptr);
  if (!p) return {};
  std::string out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  EXPECT_EQ(pclose(p), 0);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  const auto nl = out.find_last_of('\n');
  auto j = nlohmann::json::parse(nl == std::string::npos ? out : out.substr(nl + 1), nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << out;
  return j;
}

std::string SavedPasskey(const std::filesystem::path& data) {
  platform::Preferences::OpenAt(data / "preferences.db");
  std::string passkey = DataManager::KVLoginPasskey();
  platform::Preferences::OpenAt(":memory:");
  return passkey;
}

TEST(AccountBot, SignsInThroughTheScreensAndSaysLinked) {
  if (!std::filesystem::exists(online_testing::ServerProcess::Binary())) GTEST_SKIP() << "no kelvora-server here";
  kelvora::testing::TempFolder serverData, game;
  online_testing::ServerProcess server(serverData.Path());
  ASSERT_NE(server.Port(), 0) << server.Log();
  const auto j = PlayWithAccount(game.Path(), server.BaseUrl(), serverData / "outbox");
  EXPECT_EQ(j.value("account", ""), "linked") << j.dump();
  EXPECT_FALSE(SavedPasskey(game.Path()).empty());
  // The game played on after signing in.
  const auto escenas = j["scenes"].get<std::vector<std::string> >();
  EXPECT_GE(std::count(escenas.begin(), escenas.end(), "Menu"), 2) << j.dump();
}

TEST(AccountBot, WaitsOutASlowStartUpCheckThenOpensThePanelAgain) {
  // A link saved by an earlier run, and a server that holds its answer to the start-up check until
  // the panel has opened on the waiting window; then it fails, so the link stands unconfirmed.
  kelvora::testing::TempFolder game, outbox;
  platform::Preferences::OpenAt(game / "preferences.db");
  DataManager::KVLoginUserMail("abuela+kv@familia.example");
  DataManager::KVLoginPasskey("pk-earlier-run");
  platform::Preferences::OpenAt(":memory:");
  test_support::LoopbackHttpServer server;
  server.Hold("/kvuser/kv-login.php");
  const std::filesystem::path log = game / "run.log";
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  const std::string cmd = "KELVORA_DATA_DIR=" + game.Path().string() + " KELVORA_SERVER_BASE_URL=" + server.Url("") +
                          " " + exe + " --headless --autoplay --autoplay-account abuela+kv@familia.example --outbox " +
                          outbox.Path().string() + " --frames 4000 2>" + log.string();
  std::string out;
  std::thread run([&] {
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      while (fgets(buf, sizeof buf, p)) out = buf;
      pclose(p);
    }
  });
  auto logged = [&](const char* line) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find(line) != std::string::npos;
  };
  // The answer comes once the bot has met the waiting window (or, at the latest, after a minute),
  // however slowly the machine runs the game's frames.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!logged("AccountBot: waiting for the start-up check") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  server.Release("/kvuser/kv-login.php", 503, "");
  run.join();
  auto j = nlohmann::json::parse(out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out;
  EXPECT_EQ(j.value("account", ""), "linked") << j.dump();
  EXPECT_TRUE(logged("AccountBot: waiting for the start-up check")) << "the panel never showed the waiting window";
  EXPECT_EQ(SavedPasskey(game.Path()), "pk-earlier-run");
  const auto escenas = j["scenes"].get<std::vector<std::string> >();
  EXPECT_GE(std::count(escenas.begin(), escenas.end(), "Menu"), 2) << j.dump();
}

TEST(AccountBot, SaysNoServerWhenNoneAnswers) {
  kelvora::testing::TempFolder game, outbox;
  const auto j = PlayWithAccount(game.Path(), "http://127.0.0.1:" + std::to_string(test_support::ClosedPort()), outbox.Path());
  EXPECT_EQ(j.value("account", ""), "no-server") << j.dump();
  EXPECT_TRUE(SavedPasskey(game.Path()).empty());
}

// With no server set the screens say so at once and nothing is sent; with another salt than the
// server's, the bot (and the log) say the server refused the checksum.
TEST(AccountBot, SaysNotSetUpWithoutAServerAndChecksumRefusedWithAnotherSalt) {
  if (!std::filesystem::exists(online_testing::ServerProcess::Binary())) GTEST_SKIP() << "no kelvora-server here";
  kelvora::testing::TempFolder serverData, unset, refused;
  online_testing::ServerProcess server(serverData.Path());
  ASSERT_NE(server.Port(), 0) << server.Log();
  EXPECT_EQ(PlayWithAccount(unset.Path(), "", serverData / "outbox").value("account", ""), "not-set-up");
  const auto j = PlayWithAccount(refused.Path(), server.BaseUrl(), serverData / "outbox",
                                 "KELVORA_ACCOUNT_CHECKSUM_SALT=Wr0ngSt");
  EXPECT_EQ(j.value("account", ""), "checksum-refused") << j.dump();
  EXPECT_TRUE(SavedPasskey(refused.Path()).empty());
}

}  // namespace
}  // namespace kelvora::testing
