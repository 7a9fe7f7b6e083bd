// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the frame (engine Draw step): world drawables of the loaded scene and the survivors by
// drawing layer, order in layer and creation order, culled against the main camera; then its
// overlay (the interface canvases, when platform/ui installed the display); then fades. It also
// tells objects when their pictures stop (or start) being seen by every camera.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/scene/EngineSystem.h"

namespace kelvora::platform {

class DisplayBackend;
class Drawable;
class Engine;
class Object;
class Overlay;

class RenderSystem : public EngineSystem {
public:
  explicit RenderSystem(std::unique_ptr<DisplayBackend> backend);
  ~RenderSystem() override;

  /// Adds a RenderSystem drawing to `backend` to `engine`, with no overlay; returns it. The game's
  /// display, with the interface over the world, is UiSystem::InstallDisplay.
  static RenderSystem& Install(Engine& engine, std::unique_ptr<DisplayBackend> backend);
  /// What is drawn over the world each frame (nullptr: nothing); it must outlive its use here.
  void SetOverlay(Overlay* overlay) { overlay_ = overlay; }

  DisplayBackend& backend() const { return *backend_; }
  void Draw() override;

  /// World drawables drawn and culled in the last frame.
  int drawnLastFrame() const { return drawn_; }
  int culledLastFrame() const { return culled_; }

private:
  std::unique_ptr<DisplayBackend> backend_;
  Overlay* overlay_ = nullptr;
  int drawn_ = 0, culled_ = 0;
  long long frames_ = 0;
  // Reused every frame.
  struct View {
    Object* object;
    size_t order;
    bool before, now;
  };
  std::vector<View> views_;
  std::vector<Drawable*> toDraw_;
};

}  // namespace kelvora::platform
