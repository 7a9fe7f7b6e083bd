// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AssetLocation.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace kelvora {
namespace {
namespace fs = std::filesystem;

// A scratch folder with an installed layout (prefix/bin, prefix/share/kelvora) and a build tree.
class AssetLocationTest : public ::testing::Test {
protected:
  // Makes `dir` pass for a game data folder. A root element with nothing in it is enough for
  // LocateAssets, while a folder without this file is refused.
  static void GameData(const fs::path& dir) {
    fs::create_directories(dir / "XML");
    // The folder has to exist first, since a file stream creates no parents. The temporary stream
    // closes at the end of the statement, so the text is on disk before the lookup runs.
    std::ofstream(dir / "XML" / "cadenas.xml") << "<cadenas/>";
  }

  // Must stay above `root`: members are initialised in the order of their declaration, and `root`
  // takes its path from this one. Each test gets a new fixture, hence a folder of its own.
  const kelvora::testing::TempFolder scratch_;
  const fs::path root = scratch_.Path();
};

// The two empty strings stand for no flag and no environment variable. The program file is never
// created, so its path alone leads from usr/bin to usr/share/kelvora.
TEST_F(AssetLocationTest, InstalledLayoutBesideTheProgramIsFound) {
  GameData(root / "usr/share/kelvora");
  auto a = LocateAssets("", "", root / "usr/bin/kelvora", nullptr);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->origin, "installed");
  ASSERT_EQ(a->roots.size(), 1u);
  EXPECT_EQ(a->roots[0], root / "usr/share/kelvora");
  EXPECT_EQ(a->settingsFile, root / "usr/share/kelvora/settings.json");
}

// The system's file comes first and the user's second. A program under /usr reads /etc, while one
// under another prefix reads that prefix's own etc, as /opt/kv does. With neither a config folder
// nor a home there is no user file, so the last case expects a single path.
TEST_F(AssetLocationTest, AnInstalledGameReadsTheSystemsThenTheUsersSettings) {
  struct Case {
    fs::path program;
    std::string configHome, home;
    std::vector<fs::path> files;
  };
  // The test creates none of these files: the paths are worked out whether or not they exist.
  const Case cases[] = {
      {"/usr/games/kelvora", "", "/home/ana", {"/etc/kelvora/game.json", "/home/ana/.config/kelvora/game.json"}},
      {"/usr/games/kelvora", "/cfg", "/home/ana", {"/etc/kelvora/game.json", "/cfg/kelvora/game.json"}},
      // A relative XDG_CONFIG_HOME is ignored, as the base directory rules ask.
      {"/usr/games/kelvora", "cfg", "/home/ana", {"/etc/kelvora/game.json", "/home/ana/.config/kelvora/game.json"}},
      {"/opt/kv/bin/kelvora", "", "", {"/opt/kv/etc/kelvora/game.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.string() + " " + c.configHome);
    EXPECT_EQ(InstalledSettingsOverlays(c.program, c.configHome, c.home), c.files);
  }
  // A build tree keeps its development settings alone.
  GameData(root / "src");
  fs::create_directories(root / "build/app");
  // The marker lies one level above the program's own folder and its single line names the source
  // folder.
  std::ofstream(root / "build/kelvora-tree.txt") << (root / "src").string() << "\n";
  auto tree = LocateAssets("", "", root / "build/app/kelvora", nullptr);
  ASSERT_TRUE(tree);
  EXPECT_TRUE(tree->settingsOverlays.empty());
}

TEST_F(AssetLocationTest, BuildTreeNamesItsSourceFolder) {
  GameData(root / "src");
  fs::create_directories(root / "build/app");
  std::ofstream(root / "build/kelvora-tree.txt") << (root / "src").string() << "\n";
  auto a = LocateAssets("", "", root / "build/app/kelvora", nullptr);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->origin, "build tree");
  EXPECT_EQ(a->settingsFile, root / "src/assets/settings.json");
  // The generated folder leads the roots although this test never creates it; only the source
  // folder needs the game data here.
  EXPECT_EQ(a->roots.front(), root / "build/generated");
}

// All three places hold valid data, so only precedence decides. The first call sets both flag and
// variable and the flag wins; the second leaves the flag empty and the variable wins over the
// installed data.
TEST_F(AssetLocationTest, FlagThenEnvironmentOverrideTheInstalledData) {
  GameData(root / "usr/share/kelvora");
  GameData(root / "mine");
  GameData(root / "env");
  auto byFlag = LocateAssets((root / "mine").string(), (root / "env").string(), root / "usr/bin/kelvora", nullptr);
  ASSERT_TRUE(byFlag);
  EXPECT_EQ(byFlag->roots[0], root / "mine");
  auto byEnv = LocateAssets("", (root / "env").string(), root / "usr/bin/kelvora", nullptr);
  ASSERT_TRUE(byEnv);
  EXPECT_EQ(byEnv->roots[0], root / "env");
}

// Valid installed data is present on purpose: a silent fallback would find it and make these calls
// succeed. Each message must name the setting that was wrong, the flag in one case and the
// variable in the other.
TEST_F(AssetLocationTest, AFolderWithoutTheGameIsAnErrorNotAFallback) {
  GameData(root / "usr/share/kelvora");
  fs::create_directories(root / "empty");
  std::string error;
  EXPECT_FALSE(LocateAssets((root / "empty").string(), "", root / "usr/bin/kelvora", &error));
  EXPECT_NE(error.find("--data-dir"), std::string::npos);
  EXPECT_FALSE(LocateAssets("", (root / "empty").string(), root / "usr/bin/kelvora", &error));
  EXPECT_NE(error.find("KELVORA_ASSETS_DIR"), std::string::npos);
  // Nothing installed and no build tree: the message says what to do.
  EXPECT_FALSE(LocateAssets("", "", root / "opt/bin/kelvora", &error));
  EXPECT_NE(error.find("--data-dir"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
