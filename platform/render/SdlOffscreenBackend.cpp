#include "platform/render/SdlOffscreenBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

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

bool SdlOffscreenBackend::SavePng(const std::string& path) const {
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    Log::Error("Display: cannot write screenshot " + path + ": " + IMG_GetError());
    return false;
  }
  Log::Info("Display: screenshot written to " + path);
  return true;
}

}  // namespace kelvora::platform
