// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppOptions.h"

#include <gtest/gtest.h>

using namespace kelvora;

// Exercises the command-line parser from both sides: long argument lists whose values are read
// back field by field, and a table of refusals with their messages. ParseAppOptions takes the
// arguments with the program's name first and gives back the options together with an error text.
// An empty error means the whole list was accepted, so the longer cases check it before they look
// at the options.
TEST(AppOptions, ReadsEveryFlag) {
  auto r = ParseAppOptions({"kelvora", "--headless", "--frames", "120", "--fixed-dt", "0.02",
                            "--scene", "Gameplay", "--level", "2-mj", "--autoplay", "--input",
                            "in.txt", "--screenshot", "out.png", "--size", "800x600", "--touch-areas", "areas.json", "--seed", "42",
                            "--frame-times", "times.csv"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_FLOAT_EQ(r.options.fixedDt, 0.02f);
  EXPECT_EQ(r.options.scene, "Gameplay");
  EXPECT_EQ(r.options.level, "2-mj");
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_EQ(r.options.inputFile, "in.txt");
  EXPECT_EQ(r.options.screenshot, "out.png");
  EXPECT_EQ(r.options.touchAreas, "areas.json");
  EXPECT_EQ(r.options.frameTimes, "times.csv");
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 600);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_FALSE(ParseAppOptions({"kelvora"}).options.seed) << "unseeded unless asked";
  // The account flag comes with --outbox here because the parser refuses it alone, as the last row
  // of the refusal table shows.
  r = ParseAppOptions({"kelvora", "--autoplay", "--autoplay-account", "a@b.es", "--outbox", "/srv/outbox"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.autoplayAccount, "a@b.es");
  EXPECT_EQ(r.options.outbox, "/srv/outbox");
  // The text splits at the colon, points first: "40:3" gives 40 and 3.
  EXPECT_EQ(ParseAppOptions({"kelvora", "--delivery", "40:3"}).options.delivery, (std::pair{40, 3}));
}

TEST(AppOptions, RejectsBadValuesWithAClearMessage) {
  // Messages are compared whole, so rewording one in the parser means changing its row too. The
  // leading "k" fills the place of the program's name.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"k", "--frames"}, "--frames needs a value"},
      {{"k", "--frames", "ten"}, "--frames takes a whole number >= 0"},
      {{"k", "--frames", "-3"}, "--frames takes a whole number >= 0"},
      {{"k", "--fixed-dt", "5"}, "--fixed-dt takes seconds between 0 and 1"},
      {{"k", "--size", "12"}, "--size takes WxH, each from 64 to 8192"},
      {{"k", "--seed", "x"}, "--seed takes a whole number >= 0"},
      {{"k", "--delivery", "12"}, "--delivery takes POINTS:STARS, whole numbers >= 0"},
      {{"k", "--delivery", "12:-1"}, "--delivery takes POINTS:STARS, whole numbers >= 0"},
      {{"k", "--fly"}, "unknown flag --fly"},
      {{"k", "--autoplay", "--autoplay-account", "a@b.es"}, "--autoplay-account needs --outbox DIR (where the server writes its code mails)"},
  };
  // The last argument labels a failure, which tells rows of the same flag apart: "ten" from "-3".
  for (const auto& c : cases) EXPECT_EQ(ParseAppOptions(c.args).error, c.error) << c.args.back();
}
