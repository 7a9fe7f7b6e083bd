#include "platform/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Sized by height, or by width when `width` > 0 (then the width is exact and the height follows).
SDL_Surface* LoadSvg(const std::string& text, int height, int width = 0) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = width > 0    ? IMG_LoadSizedSVG_RW(rw, width, 0)
                   : height > 0 ? IMG_LoadSizedSVG_RW(rw, 0, height)
                                : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return s;
}

}  // namespace

std::shared_ptr<Picture> Picture::FromSvg(std::string name, std::string svgText) {
  SDL_Surface* natural = LoadSvg(svgText, 0);
  if (!natural || natural->w <= 0 || natural->h <= 0) {
    Log::Error("Picture: \"" + name + "\" is not a readable SVG picture");
    if (natural) SDL_FreeSurface(natural);
    return nullptr;
  }
  auto p = std::shared_ptr<Picture>(new Picture());
  p->name_ = std::move(name);
  p->svg_ = std::move(svgText);
  p->pixelSize_ = {static_cast<float>(natural->w), static_cast<float>(natural->h)};
  SDL_FreeSurface(natural);
  return p;
}

std::shared_ptr<Picture> Picture::FromTexture(std::string name, TexturePtr texture) {
  if (!texture) return nullptr;
  auto p = std::shared_ptr<Picture>(new Picture());
  p->name_ = std::move(name);
  p->fixed_ = std::move(texture);
  p->pixelSize_ = {static_cast<float>(p->fixed_->width()), static_cast<float>(p->fixed_->height())};
  return p;
}

int Picture::BucketFor(float heightPx) {
  // Steps of 1, 1.5, 2, 3, 4, 6 ... times 8: a picture is never rasterized more than 1.5 times
  // larger than drawn, and a slowly growing picture is rasterized only a few times.
  int h = 8;
  while (h < MaxRasterSide && h < heightPx) {
    bool power = (h & (h - 1)) == 0;
    h = power ? h + h / 2 : (h / 3) * 4;
  }
  return std::min(h, MaxRasterSide);
}

TexturePtr Picture::Raster(float heightPx) const {
  if (fixed_) return fixed_;
  int h = BucketFor(heightPx);
  float aspect = pixelSize_.x / pixelSize_.y;
  // A wide picture at the width limit is sized by its width, so its last column is whole (a
  // fractional one would show as a faint seam where strips are tiled).
  int width = 0;
  if (h * aspect > MaxRasterSide) {
    h = std::max(1, static_cast<int>(MaxRasterSide / aspect));
    width = MaxRasterSide;
  }
  if (auto it = rasters_.find(h); it != rasters_.end()) return it->second;
  if (failed_) return nullptr;
  TexturePtr t = Texture::FromSurface(LoadSvg(svg_, h, width));
  if (!t) {
    failed_ = true;
    Log::Error("Picture: cannot rasterize \"" + name_ + "\" at " + std::to_string(h) + " px");
    return nullptr;
  }
  rasters_[h] = t;
  return t;
}

}  // namespace kelvora::platform
