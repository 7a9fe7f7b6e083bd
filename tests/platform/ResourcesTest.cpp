// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/Resources.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

// Checks how resource names are turned into files and texts. Each fixture test writes a small tree
// into a temporary folder, makes it the source tree and then looks names up without their
// extensions. The search roots are shared by the whole process, so they are cleared after each
// test, and a test that needs other roots clears them first. The cases cover the order of the
// search, missing names and names that would lead outside the roots. The last test uses the
// project's real source tree.
void Write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A small source tree: XML/ at the top, pictures and sounds under assets/, generated sounds apart.
class ResourcesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Write(tree / "src/XML/level-1-1.xml", "<Grupos/>");
    // The three bytes in front are a UTF-8 byte order mark, which must not be part of the loaded
    // text.
    Write(tree / "src/XML/cadenas.xml", "\xEF\xBB\xBF<ColCadenas/>");
    Write(tree / "src/XML/notes.txt", "plain");
    // This extension is not one a lookup would add, so the file can be found only by its full
    // name.
    Write(tree / "src/XML/exact.name", "exact");
    Write(tree / "src/assets/pictures/circulo.svg", "<svg/>");
    Write(tree / "src/assets/pictures/foto.png", "png");
    Write(tree / "src/assets/sounds/clic.wav", "wav");
    // The same clip also exists under assets/, with other contents, so the path returned shows
    // which place was searched first.
    Write(tree / "gen/sounds/clic.wav", "generated wav");
    // Lies one level above the source root, where the climbing names in the refusal test would
    // arrive if they were followed.
    Write(tree / "secret.txt", "outside");
    Resources::UseSourceTree(tree / "src", tree / "gen");
  }
  // The roots would otherwise go on pointing into this test's folder during the next one.
  void TearDown() override { Resources::ClearRoots(); }
  TempFolder tree;
};

}  // namespace

TEST_F(ResourcesTest, FindsTextsPicturesAndClipsUnderTheRoots) {
  // The fallback "?" turns a failed load into an ordinary mismatch, since reading an empty
  // optional would not be valid.
  EXPECT_EQ(Resources::LoadText("XML/level-1-1").value_or("?"), "<Grupos/>");
  EXPECT_EQ(Resources::LoadText("XML/cadenas").value_or("?"), "<ColCadenas/>");  // BOM dropped
  EXPECT_EQ(Resources::LoadText("XML/notes").value_or("?"), "plain");
  EXPECT_EQ(Resources::LoadText("XML/exact.name").value_or("?"), "exact");
  EXPECT_EQ(Resources::ResolvePicture("circulo"), tree / "src/assets/pictures/circulo.svg");
  EXPECT_EQ(Resources::ResolvePicture("foto"), tree / "src/assets/pictures/foto.png");
  EXPECT_EQ(Resources::ResolveClip("clic"), tree / "gen/sounds/clic.wav");  // generated first
}

TEST_F(ResourcesTest, MissingResourceIsNamedInAWarning) {
  LogCapture capture;
  // A missing resource gives an empty result and a warning that contains the name as it was asked
  // for.
  EXPECT_FALSE(Resources::LoadText("XML/level-9-9"));
  EXPECT_FALSE(Resources::ResolvePicture("nadie"));
  EXPECT_FALSE(Resources::ResolveClip("silencio"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "XML/level-9-9"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "nadie"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "silencio"));
  EXPECT_FALSE(Resources::LoadText("XML"));  // a folder is not a text
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootsAreRefused) {
  // The last name needs its length given: built from the literal alone, the string would end at
  // the zero byte and be just "a".
  const std::string bad[] = {"../secret", "XML/../../secret", "/etc/passwd", "..", "", std::string("a\0b", 3)};
  for (const auto& name : bad) {
    // A new capture for each name keeps a warning about an earlier one from satisfying the check.
    LogCapture capture;
    EXPECT_FALSE(Resources::LoadText(name)) << name;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "refused")) << name;
  }
  EXPECT_FALSE(Resources::ResolvePicture("../../secret"));
  EXPECT_FALSE(Resources::ResolveClip("/tmp/x"));
  // A single dot stays in the same folder, so it is allowed, unlike two dots.
  EXPECT_TRUE(Resources::IsSafeName("XML/./level-1-1"));
}

TEST_F(ResourcesTest, RootsAreSearchedInOrder) {
  // Drops the roots added by SetUp(), which would otherwise be searched ahead of the two added
  // here.
  Resources::ClearRoots();
  Write(tree / "a/XML/level-1-1.xml", "first");
  Resources::AddRoot(tree / "a");
  Resources::AddRoot(tree / "src");
  EXPECT_EQ(Resources::LoadText("XML/level-1-1").value_or("?"), "first");
  // Only the second root holds this file, so a miss in the first must let the search go on.
  EXPECT_EQ(Resources::LoadText("XML/notes").value_or("?"), "plain");
}

TEST(Resources, SourceTreeHoldsTheShippedAssets) {
  Resources::ClearRoots();
  // Without a second folder there are no generated sounds to look in, and this test needs none.
  Resources::UseSourceTree(KELVORA_SOURCE_DIR);
  EXPECT_TRUE(Resources::LoadText("settings").has_value());  // assets/settings.json
}
