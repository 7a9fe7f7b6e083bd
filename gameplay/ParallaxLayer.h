// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One layer of a parallax set: what moves and how much of the camera's movement it takes.
#include "platform/scene/Ref.h"

namespace kelvora::platform {
class Object;
}

namespace kelvora {

struct ParallaxLayer {
  platform::Ref<platform::Object> BackgroundLayer;
  float MovementRate = 1;
};

}  // namespace kelvora
