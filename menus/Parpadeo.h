// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Blinks a text on and off by its opacity (a typing cursor): `Periodo` seconds per cycle, shown
// for the first half. Whether the text is drawn at all stays with whoever switches it.
#include "platform/scene/Component.h"

namespace kelvora {

class Parpadeo : public platform::Component {
public:
  float Periodo = 1.0f;

protected:
  void Update() override;

private:
  float _t = 0;
};

}  // namespace kelvora
