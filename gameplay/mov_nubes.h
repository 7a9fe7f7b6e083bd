// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drifting cloud: it moves left and goes back to where it started once past its limit
// (−16 × its start x, whole part) or when no camera sees it any more.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class mov_nubes : public platform::Component {
public:
  /// Units per second.
  float _velocidad = 1.3f;

protected:
  void Start() override;
  void Update() override;
  void OnBecameInvisible() override;

private:
  platform::Vector3 _posInicial;
};

}  // namespace kelvora
