// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parent types the six-digit code that was mailed; a new one can be asked for.
#include <string>

#include "online/KVUserLoginUIWindow.h"
#include "platform/ui/Text.h"

namespace kelvora {

class KVUserLoginUICodeInputController;

class KVUserLoginUICodeWindow : public KVUserLoginUIWindow {
public:
  KVUserLoginUICodeWindow();

  /// Says where the code went; its text as the scene set it is the key of the sentence.
  platform::Ref<platform::Text> mailSendToText;
  platform::Ref<KVUserLoginUICodeInputController> loginUICodeInputController;
  std::string mailSendToInitialString;

  void ChangeToDisableSetup() override;
  void ChangeToEnableSetup() override;
  void MainButtonPressed() override;
  /// Asks for another code for the saved address.
  void B_ResendMail();

  /// "[[[EMAIL]]]" in `sentence` replaced by `mail`.
  static std::string FillInMail(std::string sentence, const std::string& mail);

protected:
  void Awake() override;
};

}  // namespace kelvora
