// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One digit key of the parental gate's keypad. A click on the interface button of its object
// presses `number` on the gate. A press counts only while the gate asks, and only with one
// key held at a time: a key let go while another key is still held presses nothing, so a palm
// on the keypad is not a code.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class ParentalControlManager;

class ParentalControlButton : public platform::Component {
public:
  ParentalControlButton();

  /// Set up with the scene: the gate and the digit this key stands for.
  platform::Ref<ParentalControlManager> parentalControl;
  int number = 0;

  /// What a click does: PressedNumber(number) on the gate.
  void Pulsar();

protected:
  void Awake() override;
  void OnDisable() override;

private:
  bool OtherKeyHeld() const;
};

}  // namespace kelvora
