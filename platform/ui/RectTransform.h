// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rectangle of an interface piece, placed in its parent's rectangle by anchors (fractions of
// the parent, 0..1 from its bottom-left), a pivot (a fraction of its own rectangle), a size delta
// (size beyond the anchors' span) and an anchored position (pivot offset from the anchor point),
// all in canvas units. It drives its object's transform: the UiSystem writes the local position
// at every layout. Moving the transform directly moves the anchored position with it.
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class Canvas;

class RectTransform : public Component {
public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; }
  /// Both anchors at one point of the parent (the common case).
  void SetAnchor(Vector2 point) { anchorMin_ = anchorMax_ = point; }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) { pivot_ = p; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 s) { sizeDelta_ = s; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 p) { anchoredPosition_ = p; }
  /// Stretches over the whole parent (anchors 0..1, no size delta, centred).
  void Stretch();

  /// Size in canvas units as of the last layout.
  Vector2 size() const { return size_; }
  /// The rectangle in its own space (origin at the pivot), as of the last layout.
  Rect rect() const {
    return {{-size_.x * pivot_.x, -size_.y * pivot_.y}, {size_.x * (1 - pivot_.x), size_.y * (1 - pivot_.y)}};
  }
  /// Corners on screen (Input's pixels) as of the last layout; axis-aligned bounds.
  Rect screenRect() const;
  /// Whether a screen point lies inside the rectangle (rotation and scale included).
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  /// The root canvas above this piece, or nullptr.
  Canvas* canvas() const;

  /// Where a point of this rectangle's space lands on screen (Input's pixels).
  Vector2 LocalToScreen(Vector2 local) const;

private:
  friend class UiSystem;
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.f, 100.f}, anchoredPosition_;
  Vector2 size_;
  Vector2 written_;
  bool hasWritten_ = false;
};

}  // namespace kelvora::platform
