// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An orthographic camera looking down the z axis at the world plane. Its orthographic size is
// half the visible height in world units on the 16:9 reference screen; other aspects extend the
// view (never stretch it) so the whole reference area always shows: wider screens see more at
// the sides, narrower ones more above and below. The camera's rotation is not used.
// Screen points are Input's: pixels, origin bottom-left.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class Camera : public Component {
public:
  static constexpr float ReferenceAspect = 16.f / 9.f;

  Camera();
  ~Camera() override;

  /// The camera drawing the game: the first active one tagged "MainCamera", else the first
  /// active one; nullptr when there is none.
  static Camera* Main();
  /// Every active and enabled camera.
  static std::vector<Camera*> AllActive();

  float orthographicSize() const { return orthographicSize_; }
  /// Values at or below zero are refused with a warning.
  void SetOrthographicSize(float size);
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  /// Width over height of the screen.
  float aspect() const;
  /// Half the visible width and height in world units, after extending for the aspect.
  Vector2 halfExtents() const;
  /// The visible world rectangle.
  Rect viewRect() const;
  /// Screen pixels per world unit.
  float pixelsPerUnit() const;

  /// The world point (z = 0) under a screen point.
  Vector3 ScreenToWorld(Vector2 screenPoint) const;
  /// The screen point of a world point (z ignored).
  Vector2 WorldToScreen(Vector3 worldPoint) const;

private:
  float orthographicSize_ = 5.f;
  Color background_ = Color::Hex(0x2B2D42);
};

}  // namespace kelvora::platform
