// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Closes the settings panel and opens the parental gate, past which the sign-in screens open.
#include "platform/scene/Component.h"

namespace kelvora {

class BotonUsuario : public platform::Component {
public:
  void Pulsar();
  bool ReactsToTouch() const override { return true; }

protected:
  void OnTouched() override { Pulsar(); }
};

}  // namespace kelvora
