// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A halo that keeps turning clockwise about its own centre.
#include "platform/scene/Component.h"

namespace kelvora {

class animation_halo : public platform::Component {
public:
  /// Degrees per second.
  float speedRotate = 6;

protected:
  void Update() override;
};

}  // namespace kelvora
