// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The film's skip button: a touch turns the fade towards black from wherever it stands, and the
// age entry follows.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class CinematicaManager;

class BotonCinematicaSkip : public platform::Component {
public:
  platform::Ref<CinematicaManager> _cm;

  void Pulsar();

protected:
  void Awake() override;
  bool ReactsToTouch() const override { return true; }
  void OnTouched() override { Pulsar(); }
};

}  // namespace kelvora
