#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Texture::Texture(SDL_Surface* surface)
    : surface_(surface), id_(g_nextId++), width_(surface->w), height_(surface->h) {}

Texture::~Texture() { SDL_FreeSurface(surface_); }

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) {
      Log::Error(std::string("Texture: cannot convert pixels: ") + SDL_GetError());
      return nullptr;
    }
    surface = converted;
  }
  return std::shared_ptr<Texture>(new Texture(surface));
}

std::shared_ptr<Texture> Texture::FromEncoded(std::span<const std::uint8_t> bytes,
                                              const std::string& what) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    Log::Error("Texture: cannot decode " + what + ": " + IMG_GetError());
    return nullptr;
  }
  return FromSurface(s);
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr,
               SDL_MapRGBA(s->format, Color::ToByte(color.r), Color::ToByte(color.g),
                           Color::ToByte(color.b), Color::ToByte(color.a)));
  return FromSurface(s);
}

Color Texture::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  const std::uint8_t* p = row + x * 4;  // RGBA32 is byte order R, G, B, A on every platform
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

}  // namespace kelvora::platform
