// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded run of the real program repeats itself on a screen of the same size: the level's
// layout, the bot's play and so the whole result, frame for frame (the screenshots of
// scripts/screenshots.sh rely on it; the end's balloons are laid out for the screen's width, so
// runs on other shapes part there).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Program.h"

namespace kelvora {
namespace {

using test_support::Kelvora;

TEST(SeededRun, TheSameSeedPlaysTheSameLevelTheSameWay) {
  const std::string args = "--headless --scene Gameplay --level 3-1 --mode N --autoplay --seed 1";
  int status = -1;
  const std::string primera = Kelvora(args, &status);
  ASSERT_EQ(status, 0);
  ASSERT_NE(primera.find("\"frames\""), std::string::npos) << primera;
  EXPECT_EQ(Kelvora(args), primera);
  Kelvora("--headless --seed -4", &status);
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace kelvora
