// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Closes the settings panel and opens the parental gate, past which the sign-in screens open.
#include "menus/BotonTactil.h"

namespace kelvora {

class BotonUsuario : public BotonTactil {
public:
  void Pulsar() override;
};

}  // namespace kelvora
