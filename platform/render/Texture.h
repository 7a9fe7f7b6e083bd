#pragma once
// Pixels in memory (RGBA, straight alpha), the unit the display backends upload. A texture never
// changes after creation: new pixels make a new texture, so a backend may cache by id().
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/math/Color.h"

struct SDL_Surface;

namespace kelvora::platform {

class Texture {
public:
  /// Takes ownership of `surface` (converted to RGBA32 when it is another format). nullptr when
  /// the surface is null or cannot be converted.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  /// Decodes PNG (or any format SDL_image reads) from memory; nullptr with a log line on failure.
  static std::shared_ptr<Texture> FromEncoded(std::span<const std::uint8_t> bytes,
                                              const std::string& what);
  /// A texture of one colour (tests, placeholders).
  static std::shared_ptr<Texture> Solid(int width, int height, Color color);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::uint64_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// The pixels; owned by the texture, valid while it lives.
  SDL_Surface* surface() const { return surface_; }
  /// Colour at a pixel (origin top-left); transparent outside.
  Color PixelAt(int x, int y) const;

private:
  explicit Texture(SDL_Surface* surface);
  SDL_Surface* surface_;
  std::uint64_t id_;
  int width_, height_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace kelvora::platform
