// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A button of the menus that a touch presses: the touch calls Pulsar, which bots and tests call
// the same way.
#include "platform/scene/Component.h"

namespace kelvora {

class BotonTactil : public platform::Component {
public:
  /// What a touch does.
  virtual void Pulsar() = 0;
  bool ReactsToTouch() const override { return true; }

protected:
  void OnTouched() override { Pulsar(); }
};

}  // namespace kelvora
