// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shown once a code was accepted: the linked address, and the main button closes the panel.
#include "online/KVUserLoginUIWindow.h"
#include "platform/ui/Text.h"

namespace kelvora {

class KVUserLoginUICongratulationsWindow : public KVUserLoginUIWindow {
public:
  KVUserLoginUICongratulationsWindow();

  platform::Ref<platform::Text> userMailText;

  void ChangeToEnableSetup() override;
  void MainButtonPressed() override;
};

}  // namespace kelvora
