// A seeded run of the real program repeats itself on a screen of the same size: the level's
// layout, the bot's play and so the whole result, frame for frame (the screenshots of
// scripts/screenshots.sh rely on it; the end's balloons are laid out for the screen's width, so
// runs on other shapes part there).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string Kelvora(const std::string& args, int* status = nullptr) {
  const std::string exe = std::string(KELVORA_BINARY_DIR) + "/app/kelvora";
  const auto data = std::filesystem::temp_directory_path() / ("kelvora-seed-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string cmd = "KELVORA_DATA_DIR=" + data.string() + " " + exe + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) out = buf;  // the last line
  const int rc = pclose(p);
  if (status) *status = WEXITSTATUS(rc);
  std::filesystem::remove_all(data);
  return out;
}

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
