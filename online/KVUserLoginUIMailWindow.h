// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first window: the parent types the e-mail address; a well-formed one is saved and sent.
#include <string>
#include <string_view>

#include "online/KVUserLoginUIWindow.h"
#include "platform/ui/InputField.h"

namespace kelvora {

class KVUserLoginUIMailWindow : public KVUserLoginUIWindow {
public:
  KVUserLoginUIMailWindow();

  platform::Ref<platform::InputField> mailInputField;

  void ChangeToDisableSetup() override;
  void ChangeToEnableSetup() override;
  void MainButtonPressed() override;

  /// At least 5 characters, exactly one "@" with something before it, and after it at least 3
  /// characters holding a "." that is neither first nor last. Characters are code points, so an
  /// address in another script counts as it reads.
  static bool IsAValidMail(std::string_view mail);
};

}  // namespace kelvora
