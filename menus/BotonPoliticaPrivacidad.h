// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Closes the settings panel and opens the game's privacy page.
#include "menus/BotonTactil.h"

namespace kelvora {

class BotonPoliticaPrivacidad : public BotonTactil {
public:
  void Pulsar() override;
};

}  // namespace kelvora
