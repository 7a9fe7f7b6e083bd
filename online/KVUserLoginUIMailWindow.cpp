// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUIMailWindow.h"

#include "core/DataManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "platform/base/Unicode.h"

namespace kelvora {

// Collects the address, checks its form, and hands it to the manager once the button has become a
// circle. The saved address is the link between the steps: it fills the field on enable and is
// read back when the request is sent.
KVUserLoginUIMailWindow::KVUserLoginUIMailWindow() { windowType = LoginUIWindowType::MAIL; }

bool KVUserLoginUIMailWindow::IsAValidMail(std::string_view mail) {
  if (mail.empty() || platform::Unicode::CodePointCount(mail) < 5) return false;
  const std::size_t at = mail.find('@');
  if (at == std::string_view::npos || mail.find('@', at + 1) != std::string_view::npos) return false;
  if (at == 0) return false;
  const std::string_view domain = mail.substr(at + 1);
  // Also guarantees a non-empty domain, which front() and back() below require.
  if (platform::Unicode::CodePointCount(domain) < 3) return false;
  if (domain.find('.') == std::string_view::npos) return false;
  return domain.front() != '.' && domain.back() != '.';
}

void KVUserLoginUIMailWindow::ChangeToDisableSetup() {
  KVUserLoginUIWindow::ChangeToDisableSetup();
  if (platform::InputField* field = mailInputField.Get()) field->SetInteractable(false);
}

void KVUserLoginUIMailWindow::ChangeToEnableSetup() {
  KVUserLoginUIWindow::ChangeToEnableSetup();
  if (platform::InputField* field = mailInputField.Get()) {
    field->SetInteractable(true);
    field->SetTextWithoutNotify(DataManager::KVLoginUserMail());
  }
}

void KVUserLoginUIMailWindow::MainButtonPressed() {
  KVUserLoginUIController* controller = loginUIController.Get();
  platform::InputField* field = mailInputField.Get();
  if (!controller || !field) return;
  const std::string mail = field->text();
  if (!IsAValidMail(mail)) {
    if (KVUserLoginUIPopUpController* popUp = controller->popUpController.Get())
      popUp->ShowPopUp(LoginUIPopUpStrings::MAIL_NOT_VALID);
    return;
  }
  // Saved before the morph because the callback reads it from DataManager later, and a window
  // enabled again after a failure shows the same address.
  DataManager::KVLoginUserMail(mail);
  controller->ChangeToLoadingState(true, [this] {
    if (KVUserLoginManager* manager = Manager()) manager->UserSendMailToCheckForOTP(DataManager::KVLoginUserMail());
  });
}

}  // namespace kelvora
