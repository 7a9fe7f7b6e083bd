// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Three confetti bursts, the scene objects "Confetti1", "Confetti2" and "Confetti3", drawn in
// the "FX" layer and played together by ActivarConfetti (an animation event or a button).
#include <array>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class Animation_Confetti : public platform::Component {
public:
  Animation_Confetti();

  std::array<platform::Ref<platform::ParticleEffect>, 3> _animationConfetti;

  void ActivarConfetti();

protected:
  void Start() override;
};

}  // namespace kelvora
