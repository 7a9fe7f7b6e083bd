// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, played by its bots with an account: the menu bot opens the user button, the
// gate bot passes the parental gate, and the account bot signs in against a real kelvora-server,
// reading the code from the server's outbox. The run's JSON line says how it went.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "platform/services/Preferences.h"
#include "tests/online/ServerProcess.h"
#include "tests/platform/TempFolder.h"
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
  platform::testing::TempFolder serverData, game;
  online_testing::ServerProcess server(serverData.Path());
  ASSERT_NE(server.Port(), 0) << server.Log();
  const auto j = PlayWithAccount(game.Path(), server.BaseUrl(), serverData / "outbox");
  EXPECT_EQ(j.value("account", ""), "linked") << j.dump();
  EXPECT_FALSE(SavedPasskey(game.Path()).empty());
  // The game played on after signing in.
  const auto escenas = j["scenes"].get<std::vector<std::string> >();
  EXPECT_GE(std::count(escenas.begin(), escenas.end(), "Menu"), 2) << j.dump();
}

TEST(AccountBot, SaysNoServerWhenNoneAnswers) {
  platform::testing::TempFolder game, outbox;
  const auto j = PlayWithAccount(game.Path(), "http://127.0.0.1:" + std::to_string(test_support::ClosedPort()), outbox.Path());
  EXPECT_EQ(j.value("account", ""), "no-server") << j.dump();
  EXPECT_TRUE(SavedPasskey(game.Path()).empty());
}

// With no server set the screens say so at once and nothing is sent; with another salt than the
// server's, the bot (and the log) say the server refused the checksum.
TEST(AccountBot, SaysNotSetUpWithoutAServerAndChecksumRefusedWithAnotherSalt) {
  if (!std::filesystem::exists(online_testing::ServerProcess::Binary())) GTEST_SKIP() << "no kelvora-server here";
  platform::testing::TempFolder serverData, unset, refused;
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
