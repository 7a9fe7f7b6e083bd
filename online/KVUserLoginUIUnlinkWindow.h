// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shown when this device is linked: the linked address, and the main button unlinks.
#include "online/KVUserLoginUIWindow.h"
#include "platform/ui/Text.h"

namespace kelvora {

class KVUserLoginUIUnlinkWindow : public KVUserLoginUIWindow {
public:
  KVUserLoginUIUnlinkWindow();

  platform::Ref<platform::Text> userMailText;

  void ChangeToEnableSetup() override;
  void MainButtonPressed() override;
};

}  // namespace kelvora
