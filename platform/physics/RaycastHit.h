// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The result of a ray cast or a point pick. Empty (false) when nothing was hit.
#include "platform/math/Vector2.h"

namespace kelvora::platform {

class Collider;

struct RaycastHit {
  /// The collider hit; valid until the end of the frame (destruction is end-of-frame).
  Collider* collider = nullptr;
  /// World point where the ray met the collider's outline (the origin when it started inside).
  Vector2 point{};
  /// Outline normal at `point`, pointing out of the collider (-direction when started inside).
  Vector2 normal{};
  /// World units from the origin to `point`.
  float distance = 0;
  /// `distance` as a share of the cast length, 0 to 1.
  float fraction = 0;

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace kelvora::platform
