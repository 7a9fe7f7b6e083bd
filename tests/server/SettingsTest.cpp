#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <filesystem>
#include <fstream>
#include <map>

#include "ServerTestSupport.h"
#include "platform/base/Log.h"
#include "server/AdsCatalog.h"

using namespace kelvora::server;
using namespace kelvora::server::test;

namespace {

ServerSettings::EnvLookup Env(std::map<std::string, std::string> values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

std::string Write(const TempDir& dir, const std::string& text) {
  std::string path = dir.Path() + "/settings.json";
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

  TempDir dir;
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
  TempDir dir;
  const std::pair<std::string, std::string> files[] = {
      {R"({"port": "eighty"})", "port"},
      {R"({"port": 70000})", "port"},
      {R"({"salt": ""})", "salt"},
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
  EXPECT_TRUE(ServerSettings().Apply(dir.Path() + "/missing.json", nullptr));

  kelvora::platform::LogCapture capture;
  ServerSettings unknown;
  EXPECT_FALSE(unknown.Apply(Write(dir, R"({"prot": 1})"), nullptr));
  EXPECT_TRUE(capture.Contains(kelvora::platform::LogLevel::Warning, "unknown key \"prot\""));
}

TEST(ServerStart, PortTakenIsAClearError) {
  namespace net = boost::asio;
  net::io_context ioc;
  net::ip::tcp::acceptor taken(ioc, {net::ip::make_address("127.0.0.1"), 0});
  TempDir dir;
  auto settings = TestSettings(dir.Path());
  settings.port = taken.local_endpoint().port();
  AccountServer server(settings);
  auto error = server.Start();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("already in use"), std::string::npos) << *error;
}

TEST(ServerStart, UnreachableDatabaseIsAClearError) {
  TempDir dir;
  auto settings = TestSettings(dir.Path());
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

  TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/pictures");
  std::ofstream(dir.Path() + "/pictures/one.svg") << "<svg/>";
  std::ofstream(dir.Path() + "/secret.txt") << "secret";
  std::ofstream(dir.Path() + "/ads.json") << R"({"percentageToDisplay": 4, "ads": [
      {"picture": "one.svg", "link": "https://a"},
      {"picture": "../secret.txt", "link": "https://b"},
      {"picture": "missing.svg", "link": "https://c"},
      {"link": "https://d"}]})";
  kelvora::platform::LogCapture capture;
  auto catalog = AdsCatalog::Load(dir.Path() + "/ads.json", "http://h:1");
  auto list = catalog.ListFor("pebblo");
  ASSERT_EQ(list.ads.size(), 1u);
  EXPECT_EQ(list.ads[0].imageUrl, "http://h:1/inhouseads/pebblo/pictures/one.svg");
  EXPECT_DOUBLE_EQ(list.percentageToDisplay, 1.0);  // a chance is at most 1
  EXPECT_NE(catalog.FindPicture("one.svg"), nullptr);
  EXPECT_EQ(catalog.FindPicture("../secret.txt"), nullptr);
  EXPECT_EQ(capture.Count("left out"), 3);

  auto broken = AdsCatalog::Load(dir.Path() + "/pictures/one.svg", "http://h:1");
  EXPECT_TRUE(broken.ListFor("pebblo").ads.empty());
}
