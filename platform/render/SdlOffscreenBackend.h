// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws into an SDL software surface of a fixed size: headless screenshots and pixel tests.
// Needs no display and no video driver.
#include <memory>
#include <string>

#include "platform/render/SdlRendererBackend.h"

struct SDL_Surface;

namespace kelvora::platform {

class SdlOffscreenBackend : public SdlRendererBackend {
public:
  /// nullptr (with the reason in `error` when given) when the surface cannot be made.
  static std::unique_ptr<SdlOffscreenBackend> Create(int width, int height,
                                                     std::string* error = nullptr);
  ~SdlOffscreenBackend() override;

  int width() const override { return width_; }
  int height() const override { return height_; }

  /// Colour of a pixel of the last frame drawn (origin top-left).
  Color PixelAt(int x, int y) const;
  /// Colour at a point given with Input's coordinates (origin bottom-left).
  Color PixelAtScreen(float x, float y) const;
  /// The pixels of the last frame drawn (ARGB8888), for tests that compare frames whole.
  const SDL_Surface* surface() const { return surface_; }
  /// Writes the last frame as PNG; false (logged) on failure.
  bool SavePng(const std::string& path) const;

protected:
  void Present(const SDL_Rect* parts, int count) override;
  SDL_Surface* DirectTarget() const override { return surface_; }

private:
  SdlOffscreenBackend() = default;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace kelvora::platform
