// SPDX-License-Identifier: GPL-3.0-or-later
// Rasters kept on disk between runs: a second start reads them back instead of rasterizing, and
// an entry that is damaged (or belongs to another size) is never shown but made again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/base/Log.h"
#include "platform/render/Picture.h"
#include "platform/render/RasterDiskCache.h"
#include "tests/support/TempFolder.h"

using namespace kelvora::platform;

namespace {

// These tests exercise the on-disk raster cache both through Picture, which fills and reads it
// while rasterizing, and through direct calls to RasterDiskCache. Each test gets its own temporary
// folder, handed over in the KELVORA_CACHE_DIR environment variable, so entries from one test
// cannot satisfy another. The first two tests find the file a raster leaves behind, then reload or
// damage it. The last two store small surfaces directly and check which files survive trimming.
// The size limit is shared static state, so those tests save it and put it back.
const std::string kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
    "<rect width='20' height='20' fill='#E63946'/><rect x='20' width='20' height='20' fill='#1D4ED8'/></svg>";

class RasterCacheTest : public ::testing::Test {
protected:
  void SetUp() override { setenv("KELVORA_CACHE_DIR", folder.Path().c_str(), 1); }
  void TearDown() override { unsetenv("KELVORA_CACHE_DIR"); }

  // A fresh picture (as in a new run) rasterized 32 px tall.
  TexturePtr Raster() {
    auto picture = Picture::FromSvg("split", kSvg);
    return picture ? picture->Raster(32.f) : nullptr;
  }
  // Searches at any depth and returns the first match, or an empty path when nothing was stored.
  // Directory order is unspecified, so the result is only definite while the folder holds a single
  // raster.
  std::filesystem::path Entry() const {
    for (auto& e : std::filesystem::recursive_directory_iterator(folder.Path()))
      if (e.path().extension() == ".raster") return e.path();
    return {};
  }

  kelvora::testing::TempFolder folder;
};

TEST_F(RasterCacheTest, SecondRunReadsTheRasterBack) {
  TexturePtr first = Raster();
  ASSERT_NE(first, nullptr);
  const std::filesystem::path entry = Entry();
  ASSERT_FALSE(entry.empty()) << "the raster is kept under the cache folder";
  // The picture is 40x20, so 32 px of height gives 40 * 32 / 20 = 64 px of width.
  EXPECT_NE(entry.filename().string().find("-64x32"), std::string::npos) << entry;

  // Starts non-empty so that the later check proves a successful Load cleared it.
  std::string problem = "unset";
  // The file's stem is a 40-character hash followed by the size, so the first 40 characters are
  // the key Load expects. The caller owns the returned surface and frees it.
  SDL_Surface* back = RasterDiskCache::Load(entry.stem().string().substr(0, 40), 64, 32, &problem);
  ASSERT_NE(back, nullptr) << problem;
  EXPECT_TRUE(problem.empty());
  SDL_FreeSurface(back);

  TexturePtr second = Raster();
  ASSERT_NE(second, nullptr);
  // Column 5 lies in the red half (0 to 31) and column 59 in the blue half (32 to 63), both at
  // mid-height.
  for (auto [x, y] : {std::pair{5, 16}, std::pair{59, 16}})
    EXPECT_EQ(second->PixelAt(x, y), first->PixelAt(x, y));
}

TEST_F(RasterCacheTest, DamagedEntriesAreMadeAgainNeverShown) {
  struct Damage {
    const char* what;
    std::function<void(const std::filesystem::path&)> apply;
  };
  auto rewrite = [](const std::filesystem::path& p, const std::function<void(std::string&)>& change) {
    std::string bytes;
    {
      std::ifstream in(p, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    change(bytes);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  };
  const Damage damages[] = {
      {"a pixel changed", [&](auto& p) { rewrite(p, [](std::string& b) { b[b.size() / 2] ^= 0x5A; }); }},
      {"cut short", [&](auto& p) { rewrite(p, [](std::string& b) { b.resize(b.size() / 3); }); }},
      {"another size in its header", [&](auto& p) { rewrite(p, [](std::string& b) { b[12] = 7; }); }},
      {"not an entry at all", [&](auto& p) { rewrite(p, [](std::string& b) { b = "GIF89a"; }); }},
  };
  // Drawn before any damage, this is the reference for every round and also creates the entry that
  // the first round spoils.
  TexturePtr good = Raster();
  ASSERT_NE(good, nullptr);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Looked up afresh each round: a round damages the file that the previous one had to write
    // again.
    const std::filesystem::path entry = Entry();
    ASSERT_FALSE(entry.empty());
    d.apply(entry);
    // Capturing starts after the damage, so a warning found here belongs to this round's raster.
    LogCapture log;
    TexturePtr again = Raster();
    ASSERT_NE(again, nullptr);
    for (int y = 0; y < again->height(); y += 7)
      for (int x = 0; x < again->width(); x += 7) ASSERT_EQ(again->PixelAt(x, y), good->PixelAt(x, y)) << x << "," << y;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "made again")) << "the damaged entry is reported";
    std::string problem;
    // Correct pixels alone could come from rasterizing in memory, so the file itself is loaded to
    // prove it was replaced.
    SDL_Surface* fixed = RasterDiskCache::Load(entry.stem().string().substr(0, 40), 64, 32, &problem);
    EXPECT_NE(fixed, nullptr) << "the entry is written anew: " << problem;
    if (fixed) SDL_FreeSurface(fixed);
  }
}

TEST_F(RasterCacheTest, TheFolderKeepsToItsBoundDroppingTheLeastRecentlyUsed) {
  namespace fs = std::filesystem;
  const std::uintmax_t saved = RasterDiskCache::Limit();
  // Four 32x32 entries (4 KiB of pixels each) made at known times, the first read lately.
  auto make = [](int i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, static_cast<Uint32>(0xFF000000u | i));
    const std::string hash = std::string(39, '0') + static_cast<char>('a' + i);
    EXPECT_TRUE(RasterDiskCache::Store(hash, s));
    SDL_FreeSurface(s);
    // Backdates the file by 10, 9, 8 and 7 hours for i = 0 to 3, giving a clear order of age
    // without waiting.
    fs::last_write_time(RasterDiskCache::EntryPath(hash, 32, 32),
                        fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    return hash;
  };
  std::vector<std::string> hashes;
  for (int i = 0; i < 4; ++i) hashes.push_back(make(i));
  // Entry 0 has the oldest write time, so it can outlive entries 1 and 2 only if Load marks it as
  // recently used.
  SDL_Surface* read = RasterDiskCache::Load(hashes[0], 32, 32);
  ASSERT_NE(read, nullptr);
  SDL_FreeSurface(read);
  // A writer that died long ago left half a file.
  const fs::path stale = RasterDiskCache::Folder() / "x.raster.tmp1-0";
  std::ofstream(stale) << "half";
  // Two hours old is newer than entry 3's seven hours, yet entry 3 must stay and this file must
  // go, so it is removed as a leftover and not by its turn in the age order.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));

  const std::uintmax_t entry = fs::file_size(RasterDiskCache::EntryPath(hashes[0], 32, 32));
  // Two and a half entries leave room for two files but not three, so exactly two of the four must
  // go.
  RasterDiskCache::SetLimit(2 * entry + entry / 2);
  EXPECT_LE(RasterDiskCache::Trim(), RasterDiskCache::Limit());
  RasterDiskCache::SetLimit(saved);
  // The oldest unread ones went; the one just read and the newest stayed.
  EXPECT_TRUE(fs::exists(RasterDiskCache::EntryPath(hashes[0], 32, 32)));
  EXPECT_FALSE(fs::exists(RasterDiskCache::EntryPath(hashes[1], 32, 32)));
  EXPECT_FALSE(fs::exists(RasterDiskCache::EntryPath(hashes[2], 32, 32)));
  EXPECT_TRUE(fs::exists(RasterDiskCache::EntryPath(hashes[3], 32, 32)));
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(RasterCacheTest, WritingPastTheBoundTrimsByItself) {
  namespace fs = std::filesystem;
  const std::uintmax_t saved = RasterDiskCache::Limit();
  // Forty entries with 4096 bytes of pixels each come to at least 160 KiB, well past this limit.
  // Trim is not called here, so Store has to do it.
  RasterDiskCache::SetLimit(64 * 1024);
  for (int i = 0; i < 40; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    // Forty digits plus the terminating null; the padded number gives each surface its own key
    // although their pixels are alike.
    char hash[41];
    std::snprintf(hash, sizeof hash, "%040d", i);
    ASSERT_TRUE(RasterDiskCache::Store(hash, s));
    SDL_FreeSurface(s);
  }
  std::uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(RasterDiskCache::Folder())) total += e.file_size();
  RasterDiskCache::SetLimit(saved);
  // At most an eighth of the bound is written between two trims.
  EXPECT_LE(total, 64 * 1024 + 64 * 1024 / 8 + 4200);
}

}  // namespace
