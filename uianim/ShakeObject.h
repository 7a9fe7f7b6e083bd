// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shakes its object for shakeTime seconds: each frame the local position is the start position
// plus a random point of the unit circle × shakeAmount (z kept); at the end it is put back.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class ShakeObject : public platform::Component {
public:
  float shakeTime = 2.f;
  float shakeAmount = 0.7f;
  platform::Vector3 initialPosition;

  void Shake();
  void CancelShake();
  bool shaking() const { return static_cast<bool>(_shake); }

protected:
  void OnDisable() override;

private:
  platform::Routine C_Shake();
  platform::RoutineHandle _shake;
};

}  // namespace kelvora
