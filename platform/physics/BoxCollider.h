// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A rectangle collider, `size` in the object's local units around `offset`.
#include "platform/physics/Collider.h"

namespace kelvora::platform {

class BoxCollider : public Collider {
public:
  Vector2 size() const { return size_; }
  /// Negative sizes count as their magnitude.
  void SetSize(Vector2 size);
  bool BuildGeometry(Vector2 worldScale, ColliderGeometry& out) const override;

private:
  Vector2 size_{1, 1};
};

}  // namespace kelvora::platform
