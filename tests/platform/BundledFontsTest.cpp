// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/BundledFonts.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

using namespace kelvora::platform;
using kelvora::testing::TempFolder;

namespace {

const std::filesystem::path kComfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string FileName(const FontFace& f) { return std::filesystem::path(f.path).filename().string(); }

}  // namespace

// The browser's fonts: a folder of files, chosen by family, language and coverage.
TEST(BundledFontsTest, ChoosesByFamilyThenByTheCharactersATextNeeds) {
  TempFolder folder;
  std::filesystem::copy_file(kComfortaa, folder / "Comfortaa-Regular.ttf");
  std::filesystem::copy_file(kDejaVu, folder / "DejaVuSans.ttf");
  BundledFonts fonts;
  ASSERT_TRUE(fonts.Load(folder.Path()));

  const std::u32string latin = U"Jugar";
  const std::u32string hebrew = U"\u05d0\u05d1";  // drawn by DejaVu only
  struct Case {
    const char* family;
    std::u32string chars;
    const char* file;
  } cases[] = {
      {"comfortaa", latin, "Comfortaa-Regular.ttf"},  // case does not matter
      {"DejaVu Sans", latin, "DejaVuSans.ttf"},
      {"Comfortaa", hebrew, "DejaVuSans.ttf"},  // the family lacks them: a face that has them
      {"No Such Family", latin, "Comfortaa-Regular.ttf"},
  };
  for (const Case& c : cases) {
    FontFace face = fonts.Match(c.family, "", c.chars);
    EXPECT_EQ(FileName(face), c.file) << c.family;
  }
  // Nothing covers them: the family's own face rather than nothing.
  EXPECT_EQ(FileName(fonts.Match("Comfortaa", "", std::u32string(U"\U0001F9A4"))), "Comfortaa-Regular.ttf");
}

TEST(BundledFontsTest, AFontOnDemandCountsOnceItHasArrivedAndTextsAreDrawnAgain) {
  TempFolder folder;
  std::filesystem::copy_file(kComfortaa, folder / "Comfortaa-Regular.ttf");
  { std::ofstream(folder / "on-demand.txt") << "# file, then its languages\nLate.ttf he yi\n"; }
  BundledFonts fonts;
  ASSERT_TRUE(fonts.Load(folder.Path()));
  const std::u32string hebrew = U"\u05d0";
  EXPECT_EQ(FileName(fonts.Match("", "he", hebrew)), "Comfortaa-Regular.ttf");  // asked for, not here yet

  const unsigned before = BundledFonts::Generation();
  fonts.Arrived("Late.ttf", "");  // a failed fetch changes nothing
  EXPECT_EQ(BundledFonts::Generation(), before);
  fonts.Arrived("Late.ttf", Bytes(kDejaVu));
  EXPECT_NE(BundledFonts::Generation(), before);
  EXPECT_TRUE(std::filesystem::exists(folder / "Late.ttf"));
  EXPECT_EQ(FileName(fonts.Match("", "he", hebrew)), "Late.ttf");

  // Stored in the folder, it is there from the start the next time.
  BundledFonts again;
  ASSERT_TRUE(again.Load(folder.Path()));
  EXPECT_EQ(FileName(again.Match("", "he", hebrew)), "Late.ttf");
}

TEST(BundledFontsTest, AFolderWithoutFontsIsAnError) {
  TempFolder folder;
  { std::ofstream(folder / "readme.txt") << "no fonts here\n"; }
  BundledFonts fonts;
  EXPECT_FALSE(fonts.Load(folder.Path()));
  EXPECT_FALSE(fonts.Load(folder / "missing"));
  EXPECT_FALSE(fonts.Match("Comfortaa", "", std::u32string(U"a")).valid());
}
