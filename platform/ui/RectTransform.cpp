// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/RectTransform.h"

#include "platform/scene/Object.h"
#include "platform/ui/Canvas.h"

namespace kelvora::platform {

// Sets up a piece's rectangle and maps points between it and the screen. Both directions go
// through world space and the root canvas: LocalToScreen moves the origin from the canvas centre
// to its corner and then scales, and ContainsScreenPoint undoes this in reverse order. With no
// canvas above, world and screen coordinates are taken as equal.
void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // Climbs on after a match, so the outermost of nested canvases wins.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
  return found;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  Vector3 world = transform().TransformPoint({local.x, local.y, 0});
  Canvas* c = canvas();
  if (!c) return world.xy();
  Vector2 inCanvas = c->transform().InverseTransformPoint(world).xy();
  // The centre of an 800 by 600 canvas at scale 2 lands on pixel (800, 600).
  return (inCanvas + Canvas::Size() * 0.5f) * Canvas::ScaleFactor();
}

Rect RectTransform::screenRect() const {
  Rect r = rect();
  Vector2 a = LocalToScreen(r.min);
  Rect out{a, a};
  // All four corners are needed, since rotation can make any of them the extreme.
  out = out.Encapsulate(LocalToScreen({r.max.x, r.min.y}));
  out = out.Encapsulate(LocalToScreen(r.max));
  return out.Encapsulate(LocalToScreen({r.min.x, r.max.y}));
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
  Canvas* c = canvas();
  Vector3 world{p.x, p.y, 0};
  if (c) {
    Vector2 inCanvas = p / Canvas::ScaleFactor() - Canvas::Size() * 0.5f;
    world = c->transform().TransformPoint({inCanvas.x, inCanvas.y, 0});
  }
  Vector2 local = transform().InverseTransformPoint(world).xy();
  return rect().Contains(local);
}

}  // namespace kelvora::platform
