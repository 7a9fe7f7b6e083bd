// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The age entry's player for headless runs: half of the time an age under 6 (3 to 5), else 6
// or 7, typed digit by digit on the pad and confirmed.
#include "menus/ToquesBot.h"

namespace kelvora {

class EleccionNivelBot : public ToquesBot {
public:
  /// The age the last bot typed (0 before any).
  static int UltimaEdad();

protected:
  void Start() override;

private:
  static int s_ultimaEdad;
};

}  // namespace kelvora
