// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's settings come from the settings table: every setting has a meaning, a kind and a
// default that a default server really runs with.
#include <gtest/gtest.h>

#include "server/ServerSettings.h"

using kelvora::server::ServerSettings;

TEST(SettingsDescription, EverySettingHasAMeaningAndItsRealDefault) {
  const auto described = ServerSettings::Describe();
  ASSERT_EQ(described.size(), ServerSettings::Keys().size());
  for (const auto& d : described) {
    EXPECT_FALSE(d.meaning.empty()) << d.key << " has no meaning in server/ServerSettingsMeanings.cpp";
    EXPECT_FALSE(d.kind.empty()) << d.key;
    EXPECT_EQ(d.key.find('\t'), std::string::npos);
    EXPECT_EQ(d.meaning.find('\t'), std::string::npos) << d.key;
  }
  auto find = [&](const std::string& key) {
    for (const auto& d : described)
      if (d.key == key) return d;
    return ServerSettings::Description{};
  };
  EXPECT_EQ(find("port").defaultValue, "8470");
  EXPECT_EQ(find("port").kind, "number from 0 to 65535");
  EXPECT_EQ(find("bind").defaultValue, "\"127.0.0.1\"");
  EXPECT_EQ(find("access_log").kind, "true or false");
  EXPECT_EQ(ServerSettings::Meaning("no_such_setting"), "");
}
