// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/RemoteSettings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

// The tests load settings from files and JSON text, then read them back through typed getters that
// fall back to a caller's default. The settings are static and outlive a test, so both tests clear
// them at the end.
TEST(RemoteSettings, ReadsValuesFromAFileWithDefaults) {
  TempFolder dir;
  std::ofstream(dir / "remote.json") << R"({"MomentoDeOfrecerValorar": 4, "AndroidBannerId": "ca-app/1",
                                           "AsText": "12", "Big": 5000000000, "Frac": 1.5})";
  ASSERT_TRUE(RemoteSettings::LoadFile((dir / "remote.json").string()));
  EXPECT_EQ(RemoteSettings::GetInt("MomentoDeOfrecerValorar", -1), 4);
  EXPECT_EQ(RemoteSettings::GetString("AndroidBannerId", ""), "ca-app/1");
  EXPECT_EQ(RemoteSettings::GetInt("AsText", 0), 12);
  EXPECT_EQ(RemoteSettings::GetInt("Missing", -1), -1);
  EXPECT_EQ(RemoteSettings::GetString("Missing", "d"), "d");
  // Capturing starts only now, so the count covers just the three refused conversions: a number
  // beyond 32 bits, a fraction, and text that is not a number.
  LogCapture capture;
  EXPECT_EQ(RemoteSettings::GetInt("Big", -1), -1);
  EXPECT_EQ(RemoteSettings::GetInt("Frac", -1), -1);
  EXPECT_EQ(RemoteSettings::GetInt("AndroidBannerId", -1), -1);
  EXPECT_EQ(capture.Count("RemoteSettings:"), 3);
  RemoteSettings::Clear();
  EXPECT_FALSE(RemoteSettings::Has("AndroidBannerId"));
}

TEST(RemoteSettings, MissingOrMalformedSourcesKeepThePreviousValues) {
  TempFolder dir;
  RemoteSettings::Clear();
  RemoteSettings::Set("MomentoDeOfrecerValorar", 3);
  LogCapture capture;
  EXPECT_FALSE(RemoteSettings::LoadFile((dir / "absent.json").string()));
  // This text is cut short, while the next is valid JSON but not an object; each failure logs one
  // line.
  EXPECT_FALSE(RemoteSettings::LoadJson("{\"a\":", "reply"));
  EXPECT_FALSE(RemoteSettings::LoadJson("\"text\"", "reply"));
  EXPECT_EQ(capture.Lines().size(), 3u);
  EXPECT_EQ(RemoteSettings::GetInt("MomentoDeOfrecerValorar", -1), 3);
  RemoteSettings::Clear();
}
