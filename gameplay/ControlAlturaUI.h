// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the three character height gauges share: each belongs to one playable character, is
// switched off when the scene starts if another one is played, and after every frame's other
// work follows its character's height (how, each gauge says).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class ControlAlturaUI : public platform::Component {
public:
  /// Which character (0 to 3) the gauge belongs to.
  int _personaje = 0;
  platform::Ref<platform::Object> _character;

protected:
  void Start() override;
  void LateUpdate() override;
  /// Shows the character's world height `y`.
  virtual void Seguir(float y) = 0;
};

}  // namespace kelvora
