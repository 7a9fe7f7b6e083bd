// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the interface: lays out every canvas, sends pointer events to interface pieces and draws
// the canvases (as the RenderSystem's overlay, after the world). Pointers are Input's touches (the mouse is
// finger 0). In BeginFrame, after input is read, it hit-tests the drawn pieces top-most first and
// calls PointerHandler hooks; the world's touch dispatch, which runs later in the frame, should
// skip a pointer that PointerOverUi reports.
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Overlay.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {

class Canvas;
class Component;
class DisplayBackend;
class Engine;
class Graphic;
class Object;
class RenderContext;
class RenderSystem;

class UiSystem : public EngineSystem, public Overlay {
public:
  /// The display of an engine: a UiSystem (added unless there is one) and a RenderSystem drawing
  /// to `backend`, which draws the interface over the world; returns the RenderSystem.
  static RenderSystem& InstallDisplay(Engine& engine, std::unique_ptr<DisplayBackend> backend);

  /// Screen pixels a pointer must travel (on a 1080-pixel-high screen) before a press becomes a drag.
  static constexpr float DragThreshold = 10.f;

  void BeginFrame() override;
  /// Computes every rectangle and writes the driven transforms now.
  void Layout();
  /// Draws every canvas, back to front.
  void Draw(RenderContext& context);
  using EngineSystem::Draw;
  void DrawOverlay(RenderContext& context) override { Draw(context); }

  /// The object of the top-most interface piece that stops pointers at a screen point, or nullptr.
  Object* HitTest(Vector2 screenPoint) const;
  /// The object whose handler a pointer going down at a screen point would reach, or nullptr.
  Object* HandlerAt(Vector2 screenPoint) const { return HandlerObject(HitTest(screenPoint)); }
  /// For each object a pointer would reach with a listening handler: the screen rectangle (Input's
  /// pixels) around the pieces that send pointers to it, as of the last layout; back to front.
  std::vector<std::pair<Object*, Rect>> HandlerAreas() const;
  /// A pointer is over the interface this frame, or is held after going down on it.
  static bool PointerOverUi();
  /// A screen point is over a piece that stops pointers.
  static bool IsOverUi(Vector2 screenPoint);

  /// The selected object (the last one a pointer went down on with a handler), or nullptr.
  Object* selected() const { return selected_.Get(); }
  /// Makes `o` the selected object; the previous one hears OnDeselect.
  void SetSelected(Object* o);
  /// Clears the selection if it is `o`, without telling it.
  void ForgetSelected(Object* o);

private:
  struct Entry {
    Ref<Component> graphic;
    Ref<Component> canvas;
    float alpha;
    bool blocks;
  };
  struct Press {
    int finger;
    Ref<Object> target;
    Vector2 pressPosition, lastPosition;
    bool dragging = false;
  };
  void LayoutTree(Object& o, Vector2 parentSize, Vector2 parentPivot, Canvas& root, float alpha,
                  bool blocks, bool isRoot);
  void HandlePointers();
  Object* HandlerObject(Object* hit) const;

  std::vector<Entry> entries_;
  std::vector<Press> presses_;
  Ref<Object> selected_;
  bool pointerOverUi_ = false;
};

}  // namespace kelvora::platform
