// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the maker's page of other games.
#include "platform/scene/Component.h"

namespace kelvora {

class BotonEnlace : public platform::Component {
public:
  void EnlaceNuestrosJuegos();
  bool ReactsToTouch() const override { return true; }

protected:
  void OnTouched() override;
};

}  // namespace kelvora
