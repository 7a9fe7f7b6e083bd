// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real, resizable window. It also reads the system's events into Input: mouse, fingers,
// Escape / Back, text typing, resizing and quit.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/SdlRendererBackend.h"

struct SDL_Window;
struct SDL_Rect;

namespace kelvora::platform {

class SdlWindowBackend : public SdlRendererBackend {
public:
  struct Options {
    int width = 1280, height = 720;
    std::string title = "Kelvora";
    bool software = false;  // a software renderer instead of trying the graphics card first
    bool vsync = true;
  };
  /// nullptr when no window can be opened (no display, no video driver); the reason goes to
  /// `error` when given and to the log.
  static std::unique_ptr<SdlWindowBackend> Create(const Options& options, std::string* error);
  ~SdlWindowBackend() override;

  int width() const override { return width_; }
  int height() const override { return height_; }
  bool PollEvents() override;
  bool quitRequested() const { return quit_; }
  /// Presenting waits for the screen's refresh (the loop need not pace itself).
  bool vsync() const { return vsync_; }

protected:
  void Present(const SDL_Rect* parts, int count) override;
  void OnFirstPicture() override;
  /// With SDL's software renderer, the window's own surface (what it draws into).
  SDL_Surface* DirectTarget() const override;

private:
  SdlWindowBackend() = default;
  void RefreshSize();
  int FingerIndex(long long sdlFinger, bool allocate);

  SDL_Window* window_ = nullptr;
  int width_ = 0, height_ = 0;
  float pointScale_ = 1;  // drawable pixels per window point (high-density screens)
  bool quit_ = false;
  bool vsync_ = false;
  bool softwareSurface_ = false;  // SDL's software renderer, drawing into the window's surface
  std::map<long long, int> fingers_;
};

/// Whether a graphics driver's name for itself (OpenGL's or WebGL's renderer string) is a
/// rasterizer running on the processor (SwiftShader, llvmpipe, softpipe ...): drawing through it
/// is slower than SDL's own software renderer, which the browser build then takes.
bool IsSoftwareRasterizer(std::string_view rendererName);

/// A window backend, or nullptr with the reason in `error` (callers then fall back to headless).
/// `software` forces SDL's software renderer.
std::unique_ptr<DisplayBackend> CreateWindowBackend(int width, int height, const std::string& title,
                                                    std::string* error, bool software = false);

}  // namespace kelvora::platform
