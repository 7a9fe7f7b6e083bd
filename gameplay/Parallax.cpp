// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameplay/Parallax.h"

#include "platform/scene/Object.h"

namespace kelvora {

// Shifts each layer by the movement times its rate, skipping those without a BackgroundLayer; a
// rate of 0.5 halves it.
void Parallax::MoveLayers(platform::Vector3 _movement) {
  for (ParallaxLayer& capa : ParallaxLayers)
    if (capa.BackgroundLayer) capa.BackgroundLayer->transform().Translate(_movement * capa.MovementRate);
}

}  // namespace kelvora
