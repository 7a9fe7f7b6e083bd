// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a camera zoom needs of the parallax layers beside it: to move them by the camera's own
// movement. The level's parallax component implements it; the zoom finds it on its object.
#include "platform/math/Vector2.h"

namespace kelvora {

class ParallaxSet {
public:
  virtual ~ParallaxSet() = default;
  /// Moves every layer by `movement` × its own rate (world units).
  virtual void MoveLayers(platform::Vector3 movement) = 0;
};

}  // namespace kelvora
