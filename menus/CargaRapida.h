// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "quickLoadScene": where the menu goes when it was opened without the start-up scene. It brings
// up "company", which makes the game manager and comes back to the menu.
#include "platform/scene/Component.h"

namespace kelvora {

class CargaRapida : public platform::Component {
protected:
  void Start() override { LoadScene("company"); }
};

}  // namespace kelvora
