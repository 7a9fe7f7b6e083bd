/*
 * Keeps rasterized pictures as files, so a later run can load the pixels instead of rasterizing
 * the SVG again. An entry is a 32-byte header followed by the pixel rows without padding, named by
 * the content hash and the size in pixels. Store writes a temporary file and renames it into
 * place, so a reader does not meet a half-written entry. Load checks header, size, length and
 * checksum, and gives nullptr for an entry that fails, which Picture then makes again.
 */
#include "platform/render/RasterDiskCache.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace kelvora::platform {
namespace {

constexpr char kMagic[8] = {'K', 'V', 'R', 'A', 'S', 'T', 'E', 'R'};
// Raise this when the layout or Checksum changes, so that Load turns older entries away.
constexpr std::uint32_t kVersion = 1;

struct Header {
  char magic[8];
  std::uint32_t version, width, height, reserved;
  std::uint64_t checksum;
};
// The header is written and read as raw memory, so padding between its fields would change the
// file format.
static_assert(sizeof(Header) == 32);

// Only the pixel bytes of each row are hashed, since the pitch may differ between surfaces. A row
// 3 pixels wide has 12 bytes: one 8-byte word, then 4 single bytes.
std::uint64_t Checksum(const SDL_Surface* s) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    int x = 0;
    const int bytes = s->w * 4;
    for (; x + 8 <= bytes; x += 8) {
      std::uint64_t w;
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

}  // namespace

std::filesystem::path RasterDiskCache::Folder() {
  if (auto p = FromEnv("KELVORA_CACHE_DIR"); !p.empty()) return p / "pictures";
  // The base directory rules ask to ignore relative XDG paths.
  if (auto p = FromEnv("XDG_CACHE_HOME"); p.is_absolute()) return p / "kelvora" / "pictures";
  if (auto p = FromEnv("HOME"); !p.empty()) return p / ".cache" / "kelvora" / "pictures";
  // An empty path switches the cache off: Load finds nothing and Store returns false.
  return {};
}

std::filesystem::path RasterDiskCache::EntryPath(const std::string& hash, int width, int height) {
  std::filesystem::path folder = Folder();
  if (folder.empty()) return {};
  return folder / (hash + "-" + std::to_string(width) + "x" + std::to_string(height) + ".raster");
}

// The caller owns the surface returned. `problem` stays empty when there is simply no entry to
// open and is set when one exists but cannot be used; Picture logs only the second case.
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
  if (static_cast<int>(h.width) != width || static_cast<int>(h.height) != height) return fail("of another size");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return fail("out of memory");
  for (int y = 0; y < height; ++y)
    if (!in.read(static_cast<char*>(s->pixels) + y * s->pitch, static_cast<std::streamsize>(width) * 4)) {
      SDL_FreeSurface(s);
      return fail("truncated");
    }
  // Bytes left over after the last row count as damage too.
  if (in.peek() != std::char_traits<char>::eof() || Checksum(s) != h.checksum) {
    SDL_FreeSurface(s);
    return fail("damaged");
  }
  return s;
}

bool RasterDiskCache::Store(const std::string& hash, const SDL_Surface* s) {
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  std::filesystem::path path = EntryPath(hash, s->w, s->h);
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temp = path;
  // Unique among processes and threads sharing the folder.
  temp += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  {
    // The stream closes at the end of this block, before the file is renamed.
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
    // A stream stays failed after a bad write, so this one check covers the header and all the
    // rows.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace kelvora::platform
