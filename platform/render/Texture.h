// SPDX-License-Identifier: GPL-3.0-or-later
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

  /// The same pixels already in the display's format (ARGB8888), made off the main thread so the
  /// first upload is a plain copy, and whether every pixel is opaque. Takes ownership; the
  /// backend takes the copy back with TakeDisplayCopy when it uploads (once).
  void SetDisplayCopy(SDL_Surface* argb, bool opaque) const;
  /// The copy given by SetDisplayCopy (the caller frees it), or nullptr; `opaque` is set with it.
  SDL_Surface* TakeDisplayCopy(bool& opaque) const;
  /// The display copy while the texture holds it (not yet taken), else nullptr.
  SDL_Surface* displayCopy() const { return display_; }
  /// Frees the display copy without using it (the picture is only drawn from scaled copies).
  void DropDisplayCopy() const { SetDisplayCopy(nullptr, displayOpaque_); }
  /// 1 when every pixel is known to be opaque, 0 when known not to be, -1 when not known.
  int knownOpacity() const { return opacityKnown_ ? (displayOpaque_ ? 1 : 0) : -1; }
  /// Makes the display copy of an RGBA32 surface (any thread): ARGB8888, and whether it is opaque.
  static SDL_Surface* MakeDisplayCopy(SDL_Surface* rgba, bool& opaque);

private:
  explicit Texture(SDL_Surface* surface);
  SDL_Surface* surface_;
  mutable SDL_Surface* display_ = nullptr;
  mutable bool displayOpaque_ = false;
  mutable bool opacityKnown_ = false;
  std::uint64_t id_;
  int width_, height_;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace kelvora::platform
