// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The film's skip button: a touch turns the fade towards black from wherever it stands, and the
// age entry follows.
#include "menus/BotonTactil.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class CinematicaManager;

class BotonCinematicaSkip : public BotonTactil {
public:
  platform::Ref<CinematicaManager> _cm;

  void Pulsar() override;

protected:
  void Awake() override;
};

}  // namespace kelvora
