// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {
// Keeps decoded or generated pixels as shared textures in one format, RGBA32. FromEncoded and
// Solid both end in FromSurface, which converts where needed and hands the surface to the new
// Texture to free. A second, ARGB copy can be built by MakeDisplayCopy, stored with SetDisplayCopy
// and taken out again with TakeDisplayCopy. This atomic counter gives textures distinct ids even
// when several threads create them.
std::atomic<std::uint64_t> g_nextId{1};
}

Texture::Texture(SDL_Surface* surface)
    : surface_(surface), id_(g_nextId++), width_(surface->w), height_(surface->h) {}

Texture::~Texture() {
  SDL_FreeSurface(display_);
  SDL_FreeSurface(surface_);
}

// Takes ownership of the copy and frees the one held before.
void Texture::SetDisplayCopy(SDL_Surface* argb, bool opaque) const {
  SDL_FreeSurface(display_);
  display_ = argb;
  displayOpaque_ = opaque;
  // Once set, this stays set, even when a null copy is stored later.
  opacityKnown_ = opacityKnown_ || argb != nullptr;
}

// Ownership passes to the caller; clearing the member keeps the destructor from freeing the
// surface as well.
SDL_Surface* Texture::TakeDisplayCopy(bool& opaque) const {
  opaque = displayOpaque_;
  SDL_Surface* s = display_;
  display_ = nullptr;
  return s;
}

SDL_Surface* Texture::MakeDisplayCopy(SDL_Surface* rgba, bool& opaque) {
  opaque = false;
  if (!rgba || rgba->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Collects the AND of all pixels, so one alpha below 255 clears a bit in the top byte: a single
  // 254 leaves 0xFE there, and the picture is not opaque.
  std::uint32_t all = 0xFF000000u;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* in = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < rgba->w; ++x, in += 4) {
      const std::uint32_t p = static_cast<std::uint32_t>(in[3]) << 24 | static_cast<std::uint32_t>(in[0]) << 16 |
                              static_cast<std::uint32_t>(in[1]) << 8 | in[2];
      all &= p;
      row[x] = p;
    }
  }
  opaque = (all & 0xFF000000u) == 0xFF000000u;
  return out;
}

// Owns the surface from the call on, also when conversion fails, so the caller must not free it.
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
  // The 1 lets SDL_image close the stream, on failure too.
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
