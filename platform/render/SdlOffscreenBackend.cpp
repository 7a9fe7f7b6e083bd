// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/SdlOffscreenBackend.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/Input.h"

namespace kelvora::platform {

// Draws into a memory surface through SDL's software renderer and reads the result back, as single
// colours or as a PNG file. Create makes the surface, then a renderer on it, and gives both to the
// new object; drawing itself is inherited, and the readers look at that same surface, so they need
// Present to have flushed the renderer first. For a PNG, the rows are split into bands that are
// deflated independently, then the pieces and their checksums are joined in order into one zlib
// stream.
std::unique_ptr<SdlOffscreenBackend> SdlOffscreenBackend::Create(int width, int height,
                                                                 std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SdlOffscreenBackend> {
    std::string message = "Display: cannot make an off-screen surface: " + why;
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
  };
  // Both limits are inclusive: 16384 passes, 16385 fails. They also keep y * pitch in PixelAt
  // within an int, at most 16383 * 65536.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("bad size " + std::to_string(width) + "x" + std::to_string(height));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return fail(SDL_GetError());
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    // Copied before the surface is freed, as later SDL calls may overwrite the message.
    std::string why = SDL_GetError();
    SDL_FreeSurface(s);
    return fail(why);
  }
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<SdlOffscreenBackend> b(new SdlOffscreenBackend());
  b->surface_ = s;
  b->width_ = width;
  b->height_ = height;
  b->SetRenderer(r);
  Input::SetScreenSize(static_cast<float>(width), static_cast<float>(height));
  return b;
}

SdlOffscreenBackend::~SdlOffscreenBackend() {
  // The renderer draws into the surface: it must go first.
  DropTextures();
  if (renderer()) SDL_DestroyRenderer(renderer());
  // The base destructor destroys any renderer still set, so clearing it here prevents a second
  // destroy.
  SetRenderer(nullptr);
  SDL_FreeSurface(surface_);
}

// There is no window to update, so the changed parts are ignored; the flush makes queued draws
// reach the surface before its pixels are read.
void SdlOffscreenBackend::Present(const SDL_Rect*, int) { SDL_RenderFlush(renderer()); }

Color SdlOffscreenBackend::PixelAt(int x, int y) const {
  // A point outside the surface gives Clear instead of an error.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  std::uint32_t pixel;
  std::memcpy(&pixel, row + x * 4, 4);
  std::uint8_t r, g, b, a;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

Color SdlOffscreenBackend::PixelAtScreen(float x, float y) const {
  // With a height of 100, y = 0.5 becomes row 99 and y = 100 row 0, while y = 0 becomes row 100,
  // which is outside. Flooring turns x = -0.5 into -1, so it is rejected; a plain cast would give
  // column 0.
  return PixelAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(height_ - y)));
}

namespace {

// Screenshots are PNG files with unfiltered rows at zlib's fastest level (on our flat-coloured
// art both faster and smaller than filtered rows), compressed in bands on several threads and
// joined into one stream: a 1280x720 frame takes a few milliseconds.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
  PutBe32(out, static_cast<std::uint32_t>(size));
  // Taken after the length is written, because the CRC covers the type and data but not the
  // length.
  const std::size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  PutBe32(out, static_cast<std::uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(size + 4))));
}

// One band's result, written by a single thread. `ok` stays false on an early return, and
// `rawBytes` is what lets the checksums be combined later.
struct Band {
  std::vector<std::uint8_t> deflated;
  uLong adler = 0;
  std::size_t rawBytes = 0;
  bool ok = false;
};

// Rows [y0, y1) as PNG scanlines (filter byte 0, then R G B A), deflated raw; the last band ends
// the stream, the others end on a byte boundary so the bands can be joined.
void CompressBand(const SDL_Surface* s, int y0, int y1, bool last, Band& band) {
  const std::size_t rowBytes = 1 + static_cast<std::size_t>(s->w) * 4;
  std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(y1 - y0));
  for (int y = y0; y < y1; ++y) {
    const auto* in = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    std::uint8_t* o = raw.data() + rowBytes * static_cast<std::size_t>(y - y0);
    *o++ = 0;
    const bool argb = s->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int x = 0; x < s->w; ++x, o += 4) {
      std::uint32_t p;
      std::memcpy(&p, in + x * 4, 4);
      if (argb) {
        // For example 0xFF112233 becomes the bytes 11 22 33 FF.
        o[0] = static_cast<std::uint8_t>(p >> 16);
        o[1] = static_cast<std::uint8_t>(p >> 8);
        o[2] = static_cast<std::uint8_t>(p);
        o[3] = static_cast<std::uint8_t>(p >> 24);
      } else {
        SDL_GetRGBA(p, s->format, &o[0], &o[1], &o[2], &o[3]);
      }
    }
  }
  band.rawBytes = raw.size();
  band.adler = adler32(adler32(0, nullptr, 0), raw.data(), static_cast<uInt>(raw.size()));
  z_stream z{};
  // Negative window bits give raw deflate without header or checksum; WritePng adds one of each
  // around the joined bands.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  // The extra bytes leave room for the marker a sync flush appends.
  band.deflated.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = band.deflated.data();
  z.avail_out = static_cast<uInt>(band.deflated.size());
  const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  band.ok = (last ? rc == Z_STREAM_END : rc == Z_OK) && z.avail_in == 0;
  band.deflated.resize(z.total_out);
  deflateEnd(&z);
}

bool WritePng(const SDL_Surface* s, const std::string& path, std::string& error) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const int bands = 1;  // no threads to share the work
#else
  // One band per 128 rows, from 1 to 4: 100 rows give 1, 300 give 2, 720 give 4.
  const int bands = std::clamp(s->h / 128, 1, 4);
#endif
  std::vector<Band> parts(static_cast<std::size_t>(bands));
  {
    std::vector<std::thread> helpers;
    // Each band starts where the one before ends, and the last ends at the full height: 257 rows
    // in 2 bands split into 0-128 and 128-257.
    for (int b = 1; b < bands; ++b)
      helpers.emplace_back(CompressBand, s, s->h * b / bands, s->h * (b + 1) / bands, b + 1 == bands,
                           std::ref(parts[static_cast<std::size_t>(b)]));
    // The calling thread does the first band itself; the joins below must finish before any part
    // is read.
    CompressBand(s, 0, s->h / bands, bands == 1, parts[0]);
    for (auto& t : helpers) t.join();
  }
  std::vector<std::uint8_t> stream = {0x78, 0x01};
  uLong adler = parts[0].adler;
  for (std::size_t b = 0; b < parts.size(); ++b) {
    if (!parts[b].ok) {
      error = "cannot encode the picture";
      return false;
    }
    // Combining depends on order and needs the length of the second piece, so bands are taken from
    // top to bottom.
    if (b > 0) adler = adler32_combine(adler, parts[b].adler, static_cast<z_off_t>(parts[b].rawBytes));
    stream.insert(stream.end(), parts[b].deflated.begin(), parts[b].deflated.end());
  }
  PutBe32(stream, static_cast<std::uint32_t>(adler));

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(s->w));
  PutBe32(header, static_cast<std::uint32_t>(s->h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, not interlaced
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", stream.data(), stream.size());
  PutChunk(file, "IEND", nullptr, 0);

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Closed even after a short write, and checked too, since buffered bytes may only fail to reach
  // the disk here.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool SdlOffscreenBackend::SavePng(const std::string& path) const {
  std::string error;
  if (!WritePng(surface_, path, error)) {
    Log::Error("Display: cannot write screenshot " + path + ": " + error);
    return false;
  }
  Log::Info("Display: screenshot written to " + path);
  return true;
}

}  // namespace kelvora::platform
