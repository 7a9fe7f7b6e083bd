// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Layers moved together by the camera zoom, each by its own share of the movement.
#include <vector>

#include "gameplay/ParallaxLayer.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "uianim/ParallaxSet.h"

namespace kelvora {

class Parallax : public platform::Component, public ParallaxSet {
public:
  std::vector<ParallaxLayer> ParallaxLayers;

  /// Translates every layer by `_movement` × its rate (world units).
  void MoveLayers(platform::Vector3 _movement) override;
};

}  // namespace kelvora
