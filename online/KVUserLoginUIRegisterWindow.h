// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shown when the address has no account yet: the parent accepts the privacy policy and registers.
#include "online/KVUserLoginUIWindow.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace kelvora {

class KVUserLoginUIRegisterWindow : public KVUserLoginUIWindow {
public:
  KVUserLoginUIRegisterWindow();

  platform::Ref<platform::Toggle> privacyPolicyToggle;
  platform::Ref<platform::Text> userMailText;

  void ChangeToDisableSetup() override;
  void ChangeToEnableSetup() override;
  void MainButtonPressed() override;
  /// Opens the game's privacy page (the link beside the toggle).
  void B_PrivacyPolicy();
};

}  // namespace kelvora
