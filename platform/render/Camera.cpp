// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {
namespace {
// Tracks the live cameras and converts between world units and screen pixels. Each camera adds
// itself when constructed and erases itself when destroyed, so Main and AllActive walk creation
// order and the list never owns its entries. The conversions in both directions, the visible
// rectangle and the pixel scale all rest on halfExtents, which combines the orthographic size with
// the current screen aspect.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : Registry()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::AllActive() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Camera::SetOrthographicSize(float size) {
  // Negated so that NaN, which fails every comparison, is refused along with zero and below.
  if (!(size > 0)) {
    Log::Warning("Camera: orthographic size must be above 0, keeping " +
                 std::to_string(orthographicSize_));
    return;
  }
  orthographicSize_ = size;
}

float Camera::aspect() const {
  float w = Input::ScreenWidth(), h = Input::ScreenHeight();
  return h > 0 && w > 0 ? w / h : ReferenceAspect;
}

Vector2 Camera::halfExtents() const {
  float a = aspect();
  // At size 5 a 2:1 screen gets half extents 10 by 5; a square one keeps the reference half width
  // of 8.89 and its half height grows to 8.89.
  if (a >= ReferenceAspect) return {orthographicSize_ * a, orthographicSize_};
  float halfWidth = orthographicSize_ * ReferenceAspect;
  return {halfWidth, halfWidth / a};
}

Rect Camera::viewRect() const {
  return Rect::FromCenter(transform().position().xy(), halfExtents());
}

float Camera::pixelsPerUnit() const {
  float h = Input::ScreenHeight();
  return h > 0 ? h / (2.f * halfExtents().y) : 1.f;
}

Vector3 Camera::ScreenToWorld(Vector2 p) const {
  // Held to at least 1 so that a screen without size does not divide by zero.
  float w = std::max(1.f, Input::ScreenWidth()), h = std::max(1.f, Input::ScreenHeight());
  Vector2 half = halfExtents();
  Vector2 c = transform().position().xy();
  // On a screen 800 wide, p.x = 600 gives 0.5: half way from the centre to the right edge.
  return {c.x + (p.x / w * 2.f - 1.f) * half.x, c.y + (p.y / h * 2.f - 1.f) * half.y, 0.f};
}

Vector2 Camera::WorldToScreen(Vector3 q) const {
  float w = Input::ScreenWidth(), h = Input::ScreenHeight();
  Vector2 half = halfExtents();
  Vector2 c = transform().position().xy();
  return {((q.x - c.x) / half.x + 1.f) * 0.5f * w, ((q.y - c.y) / half.y + 1.f) * 0.5f * h};
}

}  // namespace kelvora::platform
