// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "ServerTestSupport.h"
#include "online/protocol/ProtocolDefaults.h"
#include "platform/base/Log.h"
#include "server/AdsCatalog.h"

using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

// The lambda holds its own copy of the map, so the lookup stays valid after the argument is gone.
// A name not in the map reads as unset, not as empty.
ServerSettings::EnvLookup Env(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

std::string Write(const TempFolder& dir, const std::string& text) {
  std::string path = dir.String() + "/settings.json";
  std::ofstream(path) << text;
  return path;
}

}  // namespace

TEST(ServerSettings, DefaultsFileThenEnvironment) {
  ServerSettings defaults;
  EXPECT_EQ(defaults.bind, "127.0.0.1");
  EXPECT_EQ(defaults.port, 8470);
  EXPECT_EQ(defaults.salt.size(), 7u);
  EXPECT_EQ(defaults.appId, 2);

  TempFolder dir;
  auto file = Write(dir, R"({"port": 9000, "salt": "abcdefg", "code_max_tries": 3, "access_log": false, "sqlite_path": "/x/y.db"})");
  ServerSettings s;
  ASSERT_FALSE(s.Apply(file, Env({{"KELVORA_SERVER_PORT", "9100"}, {"KELVORA_SERVER_DATABASE_URL", "host=/tmp"}})));
  EXPECT_EQ(s.port, 9100);
  EXPECT_EQ(s.salt, "abcdefg");
  EXPECT_EQ(s.codeMaxTries, 3);
  EXPECT_FALSE(s.accessLog);
  EXPECT_EQ(s.databaseUrl, "host=/tmp");
  EXPECT_EQ(s.SqlitePath(), "/x/y.db");
  EXPECT_EQ(s.PublicBaseUrl(), "http://127.0.0.1:9100");
}

TEST(ServerSettings, BadValuesAreClearErrors) {
  TempFolder dir;
  const std::pair<std::string, std::string> files[] = {
      {R"({"port": "eighty"})", "port"},
      {R"({"port": 70000})", "port"},
      {R"([1, 2])", "JSON object"},
      {"{not json", "JSON object"},
  };
  for (const auto& [text, expected] : files) {
    ServerSettings s;
    auto error = s.Apply(Write(dir, text), nullptr);
    ASSERT_TRUE(error) << text;
    EXPECT_NE(error->find(expected), std::string::npos) << *error;
  }
  ServerSettings s;
  auto error = s.Apply("", Env({{"KELVORA_SERVER_IO_THREADS", "many"}}));
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("KELVORA_SERVER_IO_THREADS"), std::string::npos);
  EXPECT_TRUE(ServerSettings().Apply(dir.String() + "/missing.json", nullptr));

  kelvora::platform::LogCapture capture;
  ServerSettings unknown;
  EXPECT_FALSE(unknown.Apply(Write(dir, R"({"prot": 1})"), nullptr));
  EXPECT_TRUE(capture.Contains(kelvora::platform::LogLevel::Warning, "unknown key \"prot\""));
}

// What keeps settings from running a server, each said in words an operator can act on.
TEST(ServerSettings, ProblemsNameWhatIsMissingOrWrong) {
  TempFolder dir;
  std::string looseKey = dir.String() + "/loose.key", tightKey = dir.String() + "/tight.key";
  std::ofstream(looseKey) << "0123456789abcdef0123\n";
  std::ofstream(tightKey) << "0123456789abcdef0123\n";
  std::filesystem::permissions(looseKey, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
  std::filesystem::permissions(tightKey, std::filesystem::perms::owner_read);
  auto complete = [&] {
    ServerSettings s;
    s.salt = "s3cr3t!";
    s.codeKey = "0123456789abcdef0123";
    s.smtpUrl = "smtp://relay.example:587";
    return s;
  };
  EXPECT_TRUE(complete().Problems().empty());
  struct Case {
    const char* name;
    std::function<void(ServerSettings&)> change;
    const char* said;  ///< empty: no problem
  };
  const Case cases[] = {
      {"empty salt", [](auto& s) { s.salt = ""; }, "salt is not set"},
      {"development salt", [](auto& s) { s.salt = std::string(kelvora::protocol::defaults::kSalt); }, "development salt"},
      {"development salt on a developer's machine",
       [](auto& s) { s.salt = std::string(kelvora::protocol::defaults::kSalt); s.development = true; }, ""},
      {"no key", [](auto& s) { s.codeKey = ""; }, "code_key or code_key_file"},
      {"short key", [](auto& s) { s.codeKey = "short"; }, "at least 16"},
      {"key file others can read", [&](auto& s) { s.codeKey = ""; s.codeKeyFile = looseKey; }, "chmod 600"},
      {"key file of its owner", [&](auto& s) { s.codeKey = ""; s.codeKeyFile = tightKey; }, ""},
      {"missing key file", [&](auto& s) { s.codeKey = ""; s.codeKeyFile = dir.String() + "/none"; }, "cannot be read"},
      {"relay without scheme", [](auto& s) { s.smtpUrl = "relay.example:587"; }, "smtp_url"},
      {"relay with a bad port", [](auto& s) { s.smtpUrl = "smtp://relay.example:99999"; }, "smtp_url"},
      {"relay without host", [](auto& s) { s.smtpUrl = "smtps://:465"; }, "smtp_url"},
      {"relay", [](auto& s) { s.smtpUrl = "smtps://relay.example:465"; }, ""},
      {"credentials without relay", [](auto& s) { s.smtpUrl = ""; s.mailToOutbox = true; s.smtpUser = "me"; }, "smtp_url is not"},
      {"no relay: codes in clear", [](auto& s) { s.smtpUrl = ""; }, "codes would be written in clear"},
      {"no relay, the outbox asked for", [](auto& s) { s.smtpUrl = ""; s.mailToOutbox = true; }, ""},
      {"no relay on a developer's machine", [](auto& s) { s.smtpUrl = ""; s.development = true; }, ""},
      {"proxy header", [](auto& s) { s.proxyHeader = "forwarded"; }, ""},
      {"unknown proxy header", [](auto& s) { s.proxyHeader = "X-Real-IP"; }, "proxy_header"},
      {"certificate without key", [&](auto& s) { s.tlsCertificateFile = tightKey; }, "set together"},
      {"unreadable certificate", [&](auto& s) { s.tlsCertificateFile = dir.String() + "/no.pem"; s.tlsKeyFile = tightKey; }, "cannot read"},
      {"bad proxy range", [](auto& s) { s.trustedProxies = "10.0.0.0/8, 10.1.2.300"; }, "trusted_proxies"},
      {"bad proxy prefix", [](auto& s) { s.trustedProxies = "10.0.0.0/33"; }, "trusted_proxies"},
      {"proxies", [](auto& s) { s.trustedProxies = "10.0.0.0/8 ::1, 192.168.1.7"; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = complete();
    c.change(s);
    auto problems = s.Problems();
    if (std::string(c.said).empty()) {
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.said), std::string::npos) << problems[0];
    }
  }
}

TEST(ServerSettings, UnknownEnvironmentVariablesAreWarnedAbout) {
  kelvora::platform::LogCapture capture;
  ServerSettings s;
  // A lookup can answer only for names it is asked about, so finding a misspelling takes the full
  // list of names. Here one is foreign, one known and one misspelled; just the last may be
  // mentioned.
  std::vector<std::string> names = {"PATH", "KELVORA_SERVER_PORT", "KELVORA_SERVER_POTR"};
  ASSERT_FALSE(s.Apply("", Env({{"KELVORA_SERVER_PORT", "9001"}}), &names));
  EXPECT_EQ(s.port, 9001);
  EXPECT_TRUE(capture.Contains(kelvora::platform::LogLevel::Warning, "KELVORA_SERVER_POTR"));
  EXPECT_FALSE(capture.Contains("KELVORA_SERVER_PORT"));
  EXPECT_FALSE(capture.Contains("PATH"));
}

// The shipped settings file leaves the salt empty: the server says so and does not start.
TEST(ServerBinary, ShippedSettingsRefuseToStartUntilTheSecretsAreSet) {
  TempFolder dir;
  std::string shipped = std::string(KELVORA_SOURCE_DIR) + "/dist/server/server.json";
  auto run = [&](const std::string& args, const std::string& env = "") {
    // A clean environment: settings of the machine running the tests must not leak in.
    std::string command = "env -i PATH=/usr/bin:/bin KELVORA_SERVER_DATA_DIR=" + dir.String() + " " + env +
                          " " + KELVORA_SERVER_BINARY + " " + args + " 2>&1";
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    char buffer[512];
    while (p && std::fgets(buffer, sizeof buffer, p)) out += buffer;
    int status = p ? pclose(p) : -1;
    return std::make_pair(WEXITSTATUS(status), out);
  };
  auto [checkStatus, checkOut] = run("--check-config --config " + shipped);
  EXPECT_EQ(checkStatus, 1);
  EXPECT_NE(checkOut.find("salt is not set"), std::string::npos) << checkOut;
  // The shipped file names the key file the package makes; where there is none, that is said.
  if (!std::filesystem::exists("/etc/kelvora/code-key")) {
    EXPECT_NE(checkOut.find("code_key_file /etc/kelvora/code-key cannot be read"), std::string::npos) << checkOut;
  }
  auto [startStatus, startOut] = run("--config " + shipped + " --port 0");
  EXPECT_EQ(startStatus, 1);
  EXPECT_NE(startOut.find("cannot start: the settings are not complete: salt is not set"), std::string::npos) << startOut;
  EXPECT_EQ(std::count(startOut.begin(), startOut.end(), '\n'), 1) << startOut;

  std::string key = dir.String() + "/code.key";
  std::ofstream(key) << "0123456789abcdef0123456789\n";
  std::filesystem::permissions(key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string secrets = "KELVORA_SERVER_SALT=abcdefg KELVORA_SERVER_CODE_KEY_FILE=" + key;
  // Without a relay the codes would lie in clear in the data folder: only when asked for by name.
  auto [outboxStatus, outboxOut] = run("--check-config --config " + shipped, secrets);
  EXPECT_EQ(outboxStatus, 1) << outboxOut;
  EXPECT_NE(outboxOut.find("smtp_url is not set: codes would be written in clear"), std::string::npos) << outboxOut;
  auto [askedStatus, askedOut] = run("--check-config --config " + shipped, secrets + " KELVORA_SERVER_MAIL_TO_OUTBOX=true");
  EXPECT_EQ(askedStatus, 0) << askedOut;
  EXPECT_NE(askedOut.find("code mails go to the outbox folder " + dir.String() + "/outbox"), std::string::npos) << askedOut;
  auto [okStatus, okOut] = run("--check-config --config " + shipped,
                               secrets + " KELVORA_SERVER_SMTP_URL=smtp://robot:hunter2@relay.example:587");
  EXPECT_EQ(okStatus, 0) << okOut;
  EXPECT_NE(okOut.find("code mails go to the mail relay smtp://relay.example:587\n"), std::string::npos) << okOut;
  EXPECT_EQ(okOut.find("hunter2"), std::string::npos) << okOut;
  EXPECT_NE(okOut.find("the settings are complete"), std::string::npos) << okOut;
  auto [versionStatus, versionOut] = run("--version");
  EXPECT_EQ(versionStatus, 0);
  EXPECT_EQ(versionOut.rfind("kelvora-server ", 0), 0u) << versionOut;
}

TEST(ServerStart, PortTakenIsAClearError) {
  namespace net = boost::asio;
  net::io_context ioc;
  net::ip::tcp::acceptor taken(ioc, {net::ip::make_address("127.0.0.1"), 0});
  TempFolder dir;
  auto settings = TestSettings(dir.String());
  settings.port = taken.local_endpoint().port();
  AccountServer server(settings);
  auto error = server.Start();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("already in use"), std::string::npos) << *error;
}

TEST(ServerStart, UnreachableDatabaseIsAClearError) {
  TempFolder dir;
  auto settings = TestSettings(dir.String());
  settings.databaseUrl = "host=127.0.0.1 port=1 connect_timeout=2 dbname=none";
  AccountServer server(settings);
  auto error = server.Start();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("unreachable"), std::string::npos) << *error;
}

TEST(AdsCatalog, ServesOnlyPlainNamedPicturesItLists) {
  for (const char* good : {"kelvora-paint.svg", "a_1.png"}) EXPECT_TRUE(AdsCatalog::IsPlainPictureName(good)) << good;
  for (const char* bad : {"../ads.json", ".svg", "a/b.svg", "a.svg.png", "a.gif", "", "..", "a%2F.svg", "a\\b.svg"})
    EXPECT_FALSE(AdsCatalog::IsPlainPictureName(bad)) << bad;

  TempFolder dir;
  std::filesystem::create_directories(dir.String() + "/pictures");
  std::ofstream(dir.String() + "/pictures/one.svg") << "<svg/>";
  std::ofstream(dir.String() + "/secret.txt") << "secret";
  std::ofstream(dir.String() + "/ads.json") << R"({"percentageToDisplay": 4, "ads": [
      {"picture": "one.svg", "link": "https://a"},
      {"picture": "../secret.txt", "link": "https://b"},
      {"picture": "missing.svg", "link": "https://c"},
      {"link": "https://d"}]})";
  kelvora::platform::LogCapture capture;
  auto catalog = AdsCatalog::Load(dir.String() + "/ads.json", "http://h:1");
  auto list = catalog.ListFor("pebblo");
  ASSERT_EQ(list.ads.size(), 1u);
  EXPECT_EQ(list.ads[0].imageUrl, "http://h:1/inhouseads/pebblo/pictures/one.svg");
  EXPECT_DOUBLE_EQ(list.percentageToDisplay, 1.0);  // a chance is at most 1
  EXPECT_NE(catalog.FindPicture("one.svg"), nullptr);
  EXPECT_EQ(catalog.FindPicture("../secret.txt"), nullptr);
  EXPECT_EQ(capture.Count("left out"), 3);

  auto broken = AdsCatalog::Load(dir.String() + "/pictures/one.svg", "http://h:1");
  EXPECT_TRUE(broken.ListFor("pebblo").ads.empty());
}
