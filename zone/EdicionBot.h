// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --autoplay bot of witch building: one finger that goes down on the part in play, drags it
// to its place on the witch at a child's pace and lets go, part after part. It touches nothing
// but the input.
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class EdicionBot : public platform::Component {
public:
  /// World units per second the finger moves.
  float Velocidad = 9;
  /// Seconds it waits before taking the next part.
  float Pausa = 0.35f;

protected:
  void Update() override;

private:
  bool _abajo = false;
  platform::Vector3 _dedo;
  float _espera = 0;
};

}  // namespace kelvora
