// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The film's player for headless runs: half of the time it watches to the end, otherwise it
// taps the skip button after a few seconds.
#include "menus/ToquesBot.h"

namespace kelvora {

class CinematicaBot : public ToquesBot {
protected:
  void Start() override;
  void Update() override;

private:
  float _saltarEn = -1;
  float _t = 0;
};

}  // namespace kelvora
