// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps an object at the bottom edge of the main camera's view, measured when the scene starts,
// whatever the screen's aspect: its local height becomes minus half the view's height plus
// `Alto` / 2, so an object `Alto` tall sits on the edge (the ad banner's space).
#include "platform/scene/Component.h"

namespace kelvora {

class AnclaInferior : public platform::Component {
public:
  float Alto = 1;

protected:
  void Start() override;
};

}  // namespace kelvora
