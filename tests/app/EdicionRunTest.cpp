// SPDX-License-Identifier: GPL-3.0-or-later
// Witch building through the real program: the standalone run with its bot and JSON line, and
// the whole game, where the menu sends the bot to build each witch that changes state.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/Program.h"

namespace kelvora {
namespace {

using test_support::Kelvora;

TEST(EdicionRun, TheBotBuildsTheWitchAndTheRunPrintsItsResult) {
  int status = -1;
  const std::string out = Kelvora("--headless --scene Edicion --level 4-5 --autoplay", &status);
  EXPECT_EQ(status, 0);
  const auto j = nlohmann::json::parse(out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << out;
  EXPECT_EQ(j["scene"], "Edicion");
  EXPECT_EQ(j["witch"], 4);
  EXPECT_EQ(j["state"], 5);
  EXPECT_EQ(j["result"], "completed") << "back in the menu with the handover value";
  // Six parts at a child's pace and the closing animation: seconds, not minutes.
  EXPECT_GT(j["frames"].get<int>(), 300);
  EXPECT_LT(j["frames"].get<int>(), 60 * 30);

  for (const char* bad : {"1-1", "2-mj", "7-2"}) {
    Kelvora(std::string("--headless --scene Edicion --level ") + bad + " --autoplay", &status);
    EXPECT_EQ(status, 2) << bad;
  }
}

TEST(EdicionRun, TheWholeGameBuildsAWitchAndComesBackToTheForest) {
  int status = -1;
  const std::string out = Kelvora("--headless --autoplay --frames 9000", &status);
  EXPECT_EQ(status, 0);
  const auto j = nlohmann::json::parse(out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << out;
  const auto& escenas = j["scenes"];
  bool vuelta = false;
  for (size_t i = 0; i + 1 < escenas.size(); ++i)
    if (escenas[i] == "Edicion") {
      EXPECT_EQ(escenas[i + 1], "Menu") << out;
      vuelta = true;
    }
  EXPECT_TRUE(vuelta) << "the menu sent the bot to build a witch and it came back: " << out;
  EXPECT_GE(j["witches"][0].get<int>(), 2) << "the first witch moved on to her next state";
}

}  // namespace
}  // namespace kelvora
