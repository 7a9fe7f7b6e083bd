// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An object that circles a centre, one step per physics step, without spinning itself.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class RotateAround : public platform::Component {
public:
  enum class Axis { XAxis = 0, YAxis = 1, ZAxis = 2 };

  /// Degrees per physics step.
  float m_rotationSpeed = 1;
  platform::Ref<platform::Object> rotateAroundThis;
  Axis rotateAroundThisAxis = Axis::ZAxis;
  bool clockwise = true;

protected:
  void FixedUpdate() override;
};

}  // namespace kelvora
