// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUICodeWindow.h"

#include "core/DataManager.h"
#include "language/LocalizationManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUICodeInputController.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "online/KVUserLoginUITexts.h"
#include "platform/base/Unicode.h"

namespace kelvora {

namespace {
// Runs the code step: it shows where the mail went, checks the length of the entry and hands the
// code or a resend to the login manager. Enabling the window rewrites the sentence and empties the
// input. Both requests are passed as callbacks to the controller's ChangeToLoadingState, and the
// manager's replies later choose the next window.
constexpr std::string_view kMailMark = "[[[EMAIL]]]";
}

KVUserLoginUICodeWindow::KVUserLoginUICodeWindow() {
  windowType = LoginUIWindowType::CODE;
  DefineOperation("B_ResendMail", [this] { B_ResendMail(); });
}

// The scene's text is kept because ChangeToEnableSetup overwrites it, yet needs it as the
// localization key each time.
void KVUserLoginUICodeWindow::Awake() {
  if (platform::Text* text = mailSendToText.Get()) mailSendToInitialString = text->text();
}

std::string KVUserLoginUICodeWindow::FillInMail(std::string sentence, const std::string& mail) {
  // The search resumes behind the inserted mail, so a mark inside the address itself is not
  // replaced again and the loop ends.
  for (std::size_t at = sentence.find(kMailMark); at != std::string::npos; at = sentence.find(kMailMark, at + mail.size()))
    sentence.replace(at, kMailMark.size(), mail);
  return sentence;
}

void KVUserLoginUICodeWindow::ChangeToDisableSetup() {
  KVUserLoginUIWindow::ChangeToDisableSetup();
  if (KVUserLoginUICodeInputController* input = loginUICodeInputController.Get()) input->SetInteractable(false);
}

void KVUserLoginUICodeWindow::ChangeToEnableSetup() {
  KVUserLoginUIWindow::ChangeToEnableSetup();
  if (platform::Text* text = mailSendToText.Get()) {
    text->SetText(FillInMail(LocalizationManager::Localize(mailSendToInitialString, ""), DataManager::KVLoginUserMail()));
    SetLoginFont(*text);
  }
  if (KVUserLoginUICodeInputController* input = loginUICodeInputController.Get()) {
    input->SetInteractable(true);
    input->ResetInput();
  }
}

// Also called by the input controller when the last box fills. Five digits bring up the pop-up and
// send nothing; the code is copied into the callback, so later changes to the input do not affect
// it.
void KVUserLoginUICodeWindow::MainButtonPressed() {
  KVUserLoginUIController* controller = loginUIController.Get();
  KVUserLoginUICodeInputController* input = loginUICodeInputController.Get();
  if (!controller || !input) return;
  const std::string code = input->Code();
  if (platform::Unicode::CodePointCount(code) != 6) {
    if (KVUserLoginUIPopUpController* popUp = controller->popUpController.Get())
      popUp->ShowPopUp(LoginUIPopUpStrings::CODE_NOT_VALID);
    return;
  }
  controller->ChangeToLoadingState(true, [this, code] {
    if (KVUserLoginManager* manager = Manager()) manager->UserSendCode(DataManager::KVLoginUserMail(), code);
  });
}

void KVUserLoginUICodeWindow::B_ResendMail() {
  KVUserLoginUIController* controller = loginUIController.Get();
  // A press that arrives while this window is not active is ignored, so it sends no request.
  if (!controller || !IsWindowActive()) return;
  controller->ChangeToLoadingState(true, [this] {
    if (KVUserLoginManager* manager = Manager()) manager->ResendMailForAnotherCode();
  });
}

}  // namespace kelvora
