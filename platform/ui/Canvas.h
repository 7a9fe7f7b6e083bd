// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The root of an interface: a screen-space overlay drawn above the world. Its space is
// 1920x1080 units on the reference screen, scaled uniformly to fit the screen and extended
// (never cropped) on the longer side. Several root canvases draw by sortingOrder, then creation.
// A canvas below another one is part of it (its sortingOrder is not used) and hides its part
// while disabled.
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class Canvas : public Component {
public:
  static constexpr Vector2 ReferenceResolution{1920.f, 1080.f};

  Canvas();
  ~Canvas() override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// Screen pixels per canvas unit.
  static float ScaleFactor();
  /// Size in canvas units (the reference size, extended to the screen's aspect).
  static Vector2 Size();
  /// Not below another canvas.
  bool isRootCanvas() const;
  /// Creation order among canvases.
  std::uint64_t creationIndex() const { return creation_; }

  static const std::vector<Canvas*>& All();

private:
  int sortingOrder_ = 0;
  std::uint64_t creation_;
};

}  // namespace kelvora::platform
