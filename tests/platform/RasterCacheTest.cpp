// Rasters kept on disk between runs: a second start reads them back instead of rasterizing, and
// an entry that is damaged (or belongs to another size) is never shown but made again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/base/Log.h"
#include "platform/render/Picture.h"
#include "platform/render/RasterDiskCache.h"
#include "tests/platform/TempFolder.h"

using namespace kelvora::platform;

namespace {

// Left half red, right half blue, so a raster that is shifted or mirrored gives other colours at
// the sampled points.
const std::string kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
    "<rect width='20' height='20' fill='#E63946'/><rect x='20' width='20' height='20' fill='#1D4ED8'/></svg>";

// Points the disk cache at a folder of its own for each test, so an entry found there was written
// by that test.
class RasterCacheTest : public ::testing::Test {
protected:
  void SetUp() override { setenv("KELVORA_CACHE_DIR", folder.Path().c_str(), 1); }
  void TearDown() override { unsetenv("KELVORA_CACHE_DIR"); }

  // A fresh picture (as in a new run) rasterized 32 px tall.
  TexturePtr Raster() {
    auto picture = Picture::FromSvg("split", kSvg);
    return picture ? picture->Raster(32.f) : nullptr;
  }
  // Searches subfolders too and returns the first .raster file, or an empty path when there is
  // none. The tests draw one picture at one size, so a single entry is expected.
  std::filesystem::path Entry() const {
    for (auto& e : std::filesystem::recursive_directory_iterator(folder.Path()))
      if (e.path().extension() == ".raster") return e.path();
    return {};
  }

  kelvora::platform::testing::TempFolder folder;
};

TEST_F(RasterCacheTest, SecondRunReadsTheRasterBack) {
  TexturePtr first = Raster();
  ASSERT_NE(first, nullptr);
  const std::filesystem::path entry = Entry();
  ASSERT_FALSE(entry.empty()) << "the raster is kept under the cache folder";
  // The 40 x 20 picture drawn 32 px tall is scaled by 1.6, giving 64 x 32.
  EXPECT_NE(entry.filename().string().find("-64x32"), std::string::npos) << entry;

  std::string problem = "unset";
  // Load takes the first 40 characters of the entry's name as its key, and the expected size
  // separately.
  SDL_Surface* back = RasterDiskCache::Load(entry.stem().string().substr(0, 40), 64, 32, &problem);
  ASSERT_NE(back, nullptr) << problem;
  EXPECT_TRUE(problem.empty());
  SDL_FreeSurface(back);

  TexturePtr second = Raster();
  ASSERT_NE(second, nullptr);
  // Of 64 columns, 5 lies in the red half and 59 in the blue half.
  for (auto [x, y] : {std::pair{5, 16}, std::pair{59, 16}})
    EXPECT_EQ(second->PixelAt(x, y), first->PixelAt(x, y));
}

TEST_F(RasterCacheTest, DamagedEntriesAreMadeAgainNeverShown) {
  struct Damage {
    const char* what;
    std::function<void(const std::filesystem::path&)> apply;
  };
  // Reads the whole entry, lets the change edit the bytes and writes them back. The inner scope
  // closes the input before the same file is truncated.
  auto rewrite = [](const std::filesystem::path& p, const std::function<void(std::string&)>& change) {
    std::string bytes;
    {
      std::ifstream in(p, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    change(bytes);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  };
  // Each case breaks the entry differently. XOR with a nonzero value is sure to alter the byte,
  // whatever it held.
  const Damage damages[] = {
      {"a pixel changed", [&](auto& p) { rewrite(p, [](std::string& b) { b[b.size() / 2] ^= 0x5A; }); }},
      {"cut short", [&](auto& p) { rewrite(p, [](std::string& b) { b.resize(b.size() / 3); }); }},
      {"another size in its header", [&](auto& p) { rewrite(p, [](std::string& b) { b[12] = 7; }); }},
      {"not an entry at all", [&](auto& p) { rewrite(p, [](std::string& b) { b = "GIF89a"; }); }},
  };
  // Writes the first entry and also serves as the expected picture for every round.
  TexturePtr good = Raster();
  ASSERT_NE(good, nullptr);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // From the second round on, this is the entry written anew by the round before, so the damages
    // do not pile up.
    const std::filesystem::path entry = Entry();
    ASSERT_FALSE(entry.empty());
    d.apply(entry);
    LogCapture log;
    TexturePtr again = Raster();
    ASSERT_NE(again, nullptr);
    // Every seventh pixel both ways: 10 columns by 5 rows, 50 samples of a 64 x 32 raster.
    for (int y = 0; y < again->height(); y += 7)
      for (int x = 0; x < again->width(); x += 7) ASSERT_EQ(again->PixelAt(x, y), good->PixelAt(x, y)) << x << "," << y;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "made again")) << "the damaged entry is reported";
    std::string problem;
    // Raster could return a good picture without saving it; loading from disk shows the entry
    // itself was replaced.
    SDL_Surface* fixed = RasterDiskCache::Load(entry.stem().string().substr(0, 40), 64, 32, &problem);
    EXPECT_NE(fixed, nullptr) << "the entry is written anew: " << problem;
    if (fixed) SDL_FreeSurface(fixed);
  }
}

}  // namespace
