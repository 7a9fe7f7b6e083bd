// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/Settings.h"

#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

// A store whose environment is a map the test controls.
struct FakeEnv {
  // The store looks names up here at the moment of each read, so a test may add variables after
  // the store is built and loaded.
  std::map<std::string, std::string> vars;
  // The lambda holds a pointer to this object, so the FakeEnv must outlive the store and stay
  // where it is. The tests declare it first, so it is destroyed last.
  SettingsStore Store() {
    return SettingsStore([this](const std::string& name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    });
  }
};

// The stream is a temporary: it is flushed and closed at the end of the statement, so the file is
// complete before the next line loads it.
void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST(Settings, NestedAndFlatKeysReadAsDottedNames) {
  FakeEnv env;
  SettingsStore s = env.Store();
  // Three spellings lead to the same kind of key: a nested object, a key that already holds a dot,
  // and a number written as a string, "2", which GetInt still reads as 2.
  ASSERT_TRUE(s.LoadJson(R"({"server": {"base_url": "http://a:1", "retries": 3},
                            "ads.enabled": true, "account": {"app_id": "2"}})",
                         "test"));
  EXPECT_EQ(s.GetString("server.base_url", ""), "http://a:1");
  EXPECT_EQ(s.GetInt("server.retries", 0), 3);
  EXPECT_TRUE(s.GetBool("ads.enabled", false));
  EXPECT_EQ(s.GetInt("account.app_id", 0), 2);
  EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
}

TEST(Settings, EnvironmentWinsAndBadEnvironmentIsIgnored) {
  EXPECT_EQ(SettingsStore::EnvName("server.base_url"), "KELVORA_SERVER_BASE_URL");
  // Dots and hyphens both turn into underscores, so the name is one a shell can set.
  EXPECT_EQ(SettingsStore::EnvName("ads.android-banner_id"), "KELVORA_ADS_ANDROID_BANNER_ID");
  FakeEnv env;
  SettingsStore s = env.Store();
  s.LoadJson(R"({"server": {"base_url": "http://file", "port": 8470, "tls": false}})", "test");
  // The variables are set after the file is loaded and still win, which shows that precedence is
  // settled on reading, not on loading.
  env.vars["KELVORA_SERVER_BASE_URL"] = "http://env";
  // Digits followed by a letter are no number: the read drops the variable, warns with its name
  // and goes on to the file's 8470 rather than to the fallback 0.
  env.vars["KELVORA_SERVER_PORT"] = "80x";
  env.vars["KELVORA_SERVER_TLS"] = "yes";
  LogCapture capture;
  EXPECT_EQ(s.GetString("server.base_url", ""), "http://env");
  EXPECT_EQ(s.GetInt("server.port", 0), 8470);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "KELVORA_SERVER_PORT"));
  EXPECT_TRUE(s.GetBool("server.tls", false));
}

TEST(Settings, WrongTypesAndRangesFallBackWithAWarning) {
  FakeEnv env;
  SettingsStore s = env.Store();
  // One bad value for each read below: 3000000000 is past the 2147483647 a 32-bit int holds, a
  // list is no string, "x" is no number and "maybe" is no boolean. Each read returns its fallback
  // and logs one line, hence the count of 4.
  s.LoadJson(R"({"big": 3000000000, "list": [1], "name": "x", "flag": "maybe"})", "test");
  LogCapture capture;
  EXPECT_EQ(s.GetInt("big", 7), 7);
  EXPECT_EQ(s.GetString("list", "d"), "d");
  EXPECT_EQ(s.GetInt("name", 5), 5);
  // The fallback is true so that a "maybe" taken for false would show.
  EXPECT_TRUE(s.GetBool("flag", true));
  EXPECT_EQ(capture.Count("Settings:"), 4);
}

TEST(Settings, MissingOrMalformedFileKeepsValues) {
  TempFolder dir;
  FakeEnv env;
  SettingsStore s = env.Store();
  // Set before the three failing loads, so the last check can tell that none of them cleared the
  // store.
  s.Set("server.base_url", "http://kept");
  LogCapture capture;
  EXPECT_FALSE(s.Load((dir / "absent.json").string()));
  Write(dir / "bad.json", "{\"server\": ");
  EXPECT_FALSE(s.Load((dir / "bad.json").string()));
  // This is valid JSON, but its top level is a list and not an object, so it has no keys to read
  // and is refused like a broken file.
  Write(dir / "array.json", "[1, 2]");
  EXPECT_FALSE(s.Load((dir / "array.json").string()));
  EXPECT_EQ(capture.Lines().size(), 3u);
  EXPECT_TRUE(capture.Contains("absent.json"));
  EXPECT_EQ(s.GetString("server.base_url", ""), "http://kept");
}

TEST(Settings, ShippedFileTargetsTheLocalServer) {
  // The shared store is replaced by one that sees no environment, so variables set on the machine
  // running the tests cannot change what the file says.
  Settings::SetInstance(std::make_unique<SettingsStore>([](const std::string&) { return std::nullopt; }));
  ASSERT_TRUE(Settings::Load(std::string(KELVORA_SOURCE_DIR) + "/assets/settings.json"));
  EXPECT_EQ(Settings::GetString("server.base_url", ""), "http://127.0.0.1:8470");
  EXPECT_EQ(Settings::GetInt("account.app_id", 0), 2);
  EXPECT_EQ(Settings::GetString("account.checksum_salt", "").size(), 7u);
  Settings::Set("server.base_url", "http://other");
  EXPECT_EQ(Settings::GetString("server.base_url", ""), "http://other");
  // The shared store outlives this test, so it is reset here. Reads after the reset still work and
  // return the fallback.
  Settings::SetInstance(nullptr);
  EXPECT_EQ(Settings::GetString("server.base_url", "none"), "none");
}

TEST(Settings, TheSystemsThenTheUsersFileOverlayTheDefaultsAndTheEnvironmentWinsOverAll) {
  TempFolder dir;
  Write(dir.Path() / "defaults.json", R"({"server": {"base_url": ""}, "account": {"checksum_salt": "", "app_id": 2}})");
  // This file names one account key and leaves out app_id. An overlay merges key by key inside the
  // nested objects, so app_id stays 2 instead of vanishing with the old "account" object.
  Write(dir.Path() / "system.json", R"({"server": {"base_url": "http://family.example:8470"},
                                       "account": {"checksum_salt": "Sy5temS"}})");
  Write(dir.Path() / "user.json", R"({"account": {"checksum_salt": "Us3rSlt"}})");
  Write(dir.Path() / "broken.json", R"({"server": )");
  FakeEnv env;
  SettingsStore s = env.Store();
  ASSERT_TRUE(s.Load((dir.Path() / "defaults.json").string()));
  EXPECT_TRUE(s.Overlay((dir.Path() / "system.json").string()));
  EXPECT_FALSE(s.Overlay((dir.Path() / "absent.json").string())) << "a missing file is no error";
  {
    // The capture starts after the missing overlay and covers the broken one alone. Both return
    // false, but the broken file also logs an error.
    LogCapture log;
    EXPECT_FALSE(s.Overlay((dir.Path() / "broken.json").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
  }
  EXPECT_TRUE(s.Overlay((dir.Path() / "user.json").string()));
  EXPECT_EQ(s.GetString("server.base_url", "?"), "http://family.example:8470") << "kept from the system's file";
  EXPECT_EQ(s.GetString("account.checksum_salt", "?"), "Us3rSlt") << "the user's file comes last";
  EXPECT_EQ(s.GetInt("account.app_id", 0), 2) << "what no file names stays";
  env.vars["KELVORA_SERVER_BASE_URL"] = "http://127.0.0.1:9";
  EXPECT_EQ(s.GetString("server.base_url", "?"), "http://127.0.0.1:9");
}
