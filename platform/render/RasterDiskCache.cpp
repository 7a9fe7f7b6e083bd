// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/RasterDiskCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace kelvora::platform {
namespace {

// Saves rasters as files holding a 32-byte header followed by tightly packed RGBA32 rows, and
// reads them back. Store writes a temporary file and renames it into place; Load checks the
// header, size, length and checksum before handing out a surface, then renews the file's time.
// Trim deletes by that time, oldest first, and Store runs it once enough bytes have been written.
// Threads share just the atomic limit and counters; everything else they have in common is the
// folder itself.
constexpr char kMagic[8] = {'K', 'V', 'R', 'A', 'S', 'T', 'E', 'R'};
// Load refuses an entry with any other number, so raise it whenever the header, pixel layout or
// checksum changes; old files are then made again.
constexpr std::uint32_t kVersion = 1;

// Written and read as raw memory, so field order, sizes and the machine's byte order are part of
// the file format.
struct Header {
  char magic[8];
  std::uint32_t version, width, height, reserved;
  std::uint64_t checksum;
};
// 8 + 4 * 4 + 8 = 32 leaves no room for padding, whose bytes would otherwise end up in the file.
static_assert(sizeof(Header) == 32);

// Mixes each row eight bytes at a time, then the rest singly: a row 3 pixels wide has 12 bytes,
// one step of 8 and four of 1. Only w * 4 bytes of a row count, so surfaces with different pitch
// but equal pixels give the same sum.
std::uint64_t Checksum(const SDL_Surface* s) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    int x = 0;
    const int bytes = s->w * 4;
    for (; x + 8 <= bytes; x += 8) {
      std::uint64_t w;
      // Copying avoids an unaligned 64-bit read, since a row need not start on an 8-byte boundary.
      std::memcpy(&w, row + x, 8);
      h = (h ^ w) * 0x100000001b3ULL;
    }
    for (; x < bytes; ++x) h = (h ^ row[x]) * 0x100000001b3ULL;
  }
  return h;
}

std::filesystem::path FromEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}

std::atomic<std::uintmax_t> g_limit{64u << 20};
// Bytes written since the folder was last trimmed; the first write of a run trims it.
std::atomic<std::uintmax_t> g_writtenSinceTrim{~std::uintmax_t{0} / 2};

}  // namespace

std::uintmax_t RasterDiskCache::Limit() { return g_limit.load(); }
void RasterDiskCache::SetLimit(std::uintmax_t bytes) { g_limit.store(bytes); }

std::uintmax_t RasterDiskCache::Trim() {
  namespace fs = std::filesystem;
  const fs::path folder = Folder();
  if (folder.empty()) return 0;
  struct Entry {
    fs::path path;
    fs::file_time_type used;
    std::uintmax_t size;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // A folder that does not exist yet sets ec and yields no entries, so the result is 0.
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::error_code ignored;
    const auto used = e.last_write_time(ignored);
    const std::string name = e.path().filename().string();
    // Temporary files are handled before the extension test, as theirs is ".tmp..." and not
    // ".raster". A recent one may still be in use by a writer, so it stays and is not counted.
    if (name.find(".raster.tmp") != std::string::npos) {
      if (!ignored && used < hourAgo) fs::remove(e.path(), ignored);
      continue;
    }
    if (e.path().extension() != ".raster" || !e.is_regular_file(ignored)) continue;
    const std::uintmax_t size = e.file_size(ignored);
    // The file may have vanished since it was listed, for instance through another process
    // trimming the same folder.
    if (ignored) continue;
    entries.push_back({e.path(), used, size});
    total += size;
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  const std::uintmax_t limit = Limit();
  // With three 30 MiB entries and a 64 MiB limit, the total of 90 drops to 60 after the oldest
  // goes, and the loop stops.
  for (const Entry& e : entries) {
    if (total <= limit) break;
    std::error_code ignored;
    // An entry that could not be removed still counts, so the loop moves on to the next oldest.
    if (fs::remove(e.path, ignored)) total -= e.size;
  }
  g_writtenSinceTrim = 0;
  return total;
}

std::filesystem::path RasterDiskCache::Folder() {
  if (auto p = FromEnv("KELVORA_CACHE_DIR"); !p.empty()) return p / "pictures";
  // The base directory rules ask to ignore relative XDG paths.
  if (auto p = FromEnv("XDG_CACHE_HOME"); p.is_absolute()) return p / "kelvora" / "pictures";
  if (auto p = FromEnv("HOME"); !p.empty()) return p / ".cache" / "kelvora" / "pictures";
  return {};
}

// A 64 by 48 raster is named "<hash>-64x48.raster", so each size of a picture has its own file.
std::filesystem::path RasterDiskCache::EntryPath(const std::string& hash, int width, int height) {
  std::filesystem::path folder = Folder();
  if (folder.empty()) return {};
  return folder / (hash + "-" + std::to_string(width) + "x" + std::to_string(height) + ".raster");
}

// The caller owns the surface returned. A missing file leaves problem empty, while a file that
// fails a check names the reason.
SDL_Surface* RasterDiskCache::Load(const std::string& hash, int width, int height, std::string* problem) {
  auto fail = [&](const char* why) -> SDL_Surface* {
    if (problem) *problem = why;
    return nullptr;
  };
  if (problem) problem->clear();
  std::filesystem::path path = EntryPath(hash, width, height);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return fail("too short");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion) return fail("not a raster entry");
  // Checked before the surface is created, so a wrong header costs no pixel memory.
  if (static_cast<int>(h.width) != width || static_cast<int>(h.height) != height) return fail("of another size");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return fail("out of memory");
  // Rows are read one by one because the surface's pitch may exceed width * 4, while the file has
  // no gaps.
  for (int y = 0; y < height; ++y)
    if (!in.read(static_cast<char*>(s->pixels) + y * s->pitch, static_cast<std::streamsize>(width) * 4)) {
      SDL_FreeSurface(s);
      return fail("truncated");
    }
  // The peek catches extra bytes after the last row, which the checksum would not see.
  if (in.peek() != std::char_traits<char>::eof() || Checksum(s) != h.checksum) {
    SDL_FreeSurface(s);
    return fail("damaged");
  }
  // A use: the bound removes the least recently used entries first.
  std::error_code ec;
  // The error is ignored: if the time cannot be set, the pixels are still good and the entry
  // merely looks older to Trim.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  return s;
}

bool RasterDiskCache::Store(const std::string& hash, const SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  std::filesystem::path path = EntryPath(hash, s->w, s->h);
  if (path.empty()) return false;
  std::error_code ec;
  // The result is not tested here; without a folder, opening the temporary file below fails and
  // Store returns false.
  std::filesystem::create_directories(path.parent_path(), ec);
  static std::atomic<unsigned> counter{0};
  // The temporary file sits in the same folder as the entry, so the rename stays within one file
  // system and replaces the entry in one step.
  std::filesystem::path temp = path;
  // Unique among processes and threads sharing the folder.
  temp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.width = static_cast<std::uint32_t>(s->w);
    h.height = static_cast<std::uint32_t>(s->h);
    h.checksum = Checksum(s);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    for (int y = 0; y < s->h; ++y)
      out.write(static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<std::streamsize>(s->w) * 4);
    // Stream errors stick, so this one check covers the header and every row. The enclosing block
    // closes the file before it is renamed.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  // Widening before multiplying keeps the product out of int range limits. A 2048 by 2048 raster
  // comes to 16,777,248 bytes.
  const std::uintmax_t written = sizeof(Header) + static_cast<std::uintmax_t>(s->w) * s->h * 4;
  // The counter starts at half its type's maximum, above an eighth of any limit, so the first
  // write trims without the sum wrapping. Later, with a 64 MiB limit, a trim follows once more
  // than 8 MiB has been written.
  if ((g_writtenSinceTrim += written) > Limit() / 8) Trim();
  return true;
}

}  // namespace kelvora::platform
