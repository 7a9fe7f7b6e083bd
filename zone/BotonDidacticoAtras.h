// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The back button of the zone's scenes: on a touch, or the device's back key, it starts the
// scene's closing animation (trigger "Back" on the scene controller's animator).
#include "platform/scene/Component.h"

namespace kelvora::platform {
class Animator;
}  // namespace kelvora::platform

namespace kelvora {

class Manager;

class BotonDidacticoAtras : public platform::Component {
public:
  void Atras();
  bool ReactsToTouch() const override { return true; }

  platform::Animator* _didacticoAnimator = nullptr;
  /// The scene's controller, told that its scene is leaving.
  Manager* _manager = nullptr;

protected:
  void Start() override;
  void Update() override;
  void OnTouched() override;
};

}  // namespace kelvora
