// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game played by the bots from a fresh data folder, through the real program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace {

TEST(Program, AutoplayAlonePlaysTheGameFromTheStartAndDeliversToTheFirstWitch) {
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  const kelvora::testing::TempFolder data;
  const std::string cmd = "KELVORA_DATA_DIR=" + data.String() + " " + exe + " --headless --autoplay --frames 60000 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out, line;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out += buf;
  EXPECT_EQ(pclose(p), 0);
  // The run's summary is its last line.
  while (!out.empty() && out.back() == '\n') out.pop_back();
  const auto nl = out.find_last_of('\n');
  const auto j = nlohmann::json::parse(nl == std::string::npos ? out : out.substr(nl + 1), nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << out;
  const auto escenas = j["scenes"].get<std::vector<std::string>>();
  ASSERT_GE(escenas.size(), 4u) << out;
  // The loading scene, the start-up scene, then the menu.
  EXPECT_EQ(escenas[0], "Carga");
  EXPECT_EQ(escenas[1], "company");
  EXPECT_EQ(escenas[2], "Menu");
  EXPECT_GE(std::count(escenas.begin(), escenas.end(), "Gameplay"), 2) << out;
  EXPECT_GE(std::count(escenas.begin(), escenas.end(), "Menu"), 3) << out;
  // The deliveries saved the first witch's progress: she went past her first state.
  ASSERT_EQ(j["witches"].size(), 6u);
  ASSERT_EQ(j["points"].size(), 6u);
  EXPECT_GE(j["witches"][0].get<int>(), 2) << out;
  EXPECT_GE(j["stars"].get<int>(), 0);
  EXPECT_LE(j["frames"].get<long long>(), 60000);
}

}  // namespace
