// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/DataFolder.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

// Walks through the sources of the data folder by changing environment variables between calls,
// which works only because Path and File look at the environment afresh.
TEST(DataFolder, FollowsTheEnvironmentAndCreatesTheFolder) {
  TempFolder dir;
  const char* oldHome = std::getenv("HOME");
  // Copied, since setenv may invalidate the pointer from getenv.
  std::string home = oldHome ? oldHome : "";
  unsetenv("KELVORA_DATA_DIR");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", dir.Path().c_str(), 1);
  EXPECT_EQ(DataFolder::Path(), dir / ".local/share/kelvora");
  EXPECT_TRUE(std::filesystem::is_directory(dir / ".local/share/kelvora"));

  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  EXPECT_EQ(DataFolder::Path(), dir / "xdg/kelvora");
  // A relative path is passed over in favour of HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DataFolder::Path(), dir / ".local/share/kelvora");

  // This folder is used as given, without a "kelvora" below it, and missing parents are created
  // too.
  setenv("KELVORA_DATA_DIR", (dir / "mine/deep").c_str(), 1);
  EXPECT_EQ(DataFolder::File("preferences.db"), dir / "mine/deep/preferences.db");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "mine/deep"));

  unsetenv("KELVORA_DATA_DIR");
  unsetenv("XDG_DATA_HOME");
  if (oldHome) setenv("HOME", home.c_str(), 1);
}
