#include "platform/render/SdlOffscreenBackend.h"

#include <SDL.h>
#include <png.h>

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/input/Input.h"

namespace kelvora::platform {

std::unique_ptr<SdlOffscreenBackend> SdlOffscreenBackend::Create(int width, int height,
                                                                 std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<SdlOffscreenBackend> {
    std::string message = "Display: cannot make an off-screen surface: " + why;
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
  };
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return fail("bad size " + std::to_string(width) + "x" + std::to_string(height));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return fail(SDL_GetError());
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    std::string why = SDL_GetError();
    SDL_FreeSurface(s);
    return fail(why);
  }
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
  SetRenderer(nullptr);
  SDL_FreeSurface(surface_);
}

void SdlOffscreenBackend::Present() { SDL_RenderFlush(renderer()); }

Color SdlOffscreenBackend::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  std::uint32_t pixel;
  std::memcpy(&pixel, row + x * 4, 4);
  std::uint8_t r, g, b, a;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

Color SdlOffscreenBackend::PixelAtScreen(float x, float y) const {
  return PixelAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(height_ - y)));
}

namespace {

// Screenshots are written with libpng at its fastest compression and unfiltered rows: a 1280x720
// frame takes a few milliseconds instead of the tens SDL_image's default level costs (the files
// are a little larger).
bool WritePng(const SDL_Surface* s, const std::string& path, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<std::uint8_t> row(static_cast<size_t>(s->w) * 4);
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) {
    ok = false;
  } else if (ok) {
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);  // on our flat-coloured art both faster and smaller than SUB
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s->h; ++y) {
      const auto* in = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
      if (s->format->format == SDL_PIXELFORMAT_ARGB8888) {
        for (int x = 0; x < s->w; ++x) {
          std::uint32_t p;
          std::memcpy(&p, in + x * 4, 4);
          std::uint8_t* o = row.data() + x * 4;
          o[0] = static_cast<std::uint8_t>(p >> 16);
          o[1] = static_cast<std::uint8_t>(p >> 8);
          o[2] = static_cast<std::uint8_t>(p);
          o[3] = static_cast<std::uint8_t>(p >> 24);
        }
      } else {
        for (int x = 0; x < s->w; ++x) {
          std::uint32_t p;
          std::memcpy(&p, in + x * 4, 4);
          std::uint8_t* o = row.data() + x * 4;
          SDL_GetRGBA(p, s->format, &o[0], &o[1], &o[2], &o[3]);
        }
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  ok = std::fclose(f) == 0 && ok;
  if (!ok && error.empty()) error = "cannot encode the picture";
  return ok;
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
