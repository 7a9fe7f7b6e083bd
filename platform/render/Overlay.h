// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the RenderSystem draws over the world and under the fades each frame: the one way drawing
// reaches a layer above it (the interface's canvases, platform/ui/UiSystem), which implements this
// and is handed to RenderSystem::SetOverlay when the display is installed.

namespace kelvora::platform {

class RenderContext;

class Overlay {
public:
  virtual ~Overlay() = default;
  /// Draws over the world drawables of this frame, with the world's context.
  virtual void DrawOverlay(RenderContext& context) = 0;
};

}  // namespace kelvora::platform
