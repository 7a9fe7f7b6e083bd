// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of everything drawn in the world (sprites, text meshes, particle effects): its drawing
// layer, its order within the layer and whether a camera saw it last frame. The render system
// draws drawables by layer, then order in layer, then creation order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class RenderContext;

class Drawable : public Component {
public:
  Drawable();
  ~Drawable() override;

  const std::string& sortingLayerName() const { return layerName_; }
  /// One of SortingLayers::Names; unknown names log a warning and draw in "Default".
  void SetSortingLayerName(std::string_view name);
  /// Index in SortingLayers::Names (0 = "Default").
  int sortingLayer() const { return layerIndex_; }
  int sortingOrder() const { return order_; }
  void SetSortingOrder(int order) { order_ = order; }
  /// Order of creation among drawables (ties in layer and order draw in this order).
  std::uint64_t creationIndex() const { return creation_; }

  /// Seen by a camera in the last frame drawn.
  bool isVisible() const { return visible_; }
  /// The world rectangle covered; empty (min > max) when there is nothing to draw.
  virtual Rect worldBounds() const = 0;

  /// Every drawable alive and not dormant, in creation order (the render system walks this).
  static const std::vector<Drawable*>& All();

protected:
  friend class RenderSystem;
  /// Called by the render system, in drawing order, for drawables that pass culling.
  virtual void Draw(RenderContext& context) = 0;
  /// A dormant drawable leaves the list the render system walks, and takes its place again on
  /// waking.
  void OnDormancyChanged(bool dormant) override;

private:
  friend struct DrawableRegistry;
  std::ptrdiff_t slot_ = -1;  // place in the list; -1 while out of it
  bool queued_ = false;       // waiting to take its place again
  std::string layerName_ = "Default";
  int layerIndex_ = 0;
  int order_ = 0;
  std::uint64_t creation_;
  bool visible_ = false;
};

}  // namespace kelvora::platform
