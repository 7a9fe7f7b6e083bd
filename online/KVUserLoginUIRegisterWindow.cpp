// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUIRegisterWindow.h"

#include "core/DataManager.h"
#include "core/KelvoraGameStatic.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "online/KVUserLoginUITexts.h"
#include "platform/services/UrlOpener.h"

namespace kelvora {

// Shows the saved address, holds registration back until the privacy toggle is on, then has the
// sign-in manager send the registration mail. The base class switches input for the whole window;
// the overrides here add the toggle and the address. The request is made inside the callback
// handed to the controller's loading state.
KVUserLoginUIRegisterWindow::KVUserLoginUIRegisterWindow() {
  windowType = LoginUIWindowType::REGISTER;
  DefineOperation("B_PrivacyPolicy", [this] { B_PrivacyPolicy(); });
}

void KVUserLoginUIRegisterWindow::ChangeToDisableSetup() {
  KVUserLoginUIWindow::ChangeToDisableSetup();
  if (platform::Toggle* toggle = privacyPolicyToggle.Get()) toggle->SetInteractable(false);
}

void KVUserLoginUIRegisterWindow::ChangeToEnableSetup() {
  KVUserLoginUIWindow::ChangeToEnableSetup();
  if (platform::Toggle* toggle = privacyPolicyToggle.Get()) {
    toggle->SetInteractable(true);
    // Off again at each showing, so consent given earlier does not carry over.
    toggle->SetIsOn(false);
  }
  if (platform::Text* text = userMailText.Get()) {
    text->SetText(DataManager::KVLoginUserMail());
    SetLoginFont(*text);
  }
}

void KVUserLoginUIRegisterWindow::MainButtonPressed() {
  KVUserLoginUIController* controller = loginUIController.Get();
  platform::Toggle* toggle = privacyPolicyToggle.Get();
  if (!controller || !toggle) return;
  // Without consent the press ends here: no loading state, no request.
  if (!toggle->isOn()) {
    if (KVUserLoginUIPopUpController* popUp = controller->popUpController.Get())
      popUp->ShowPopUp(LoginUIPopUpStrings::ACCEPT_PRIVACY_POLICY);
    return;
  }
  // Copied into the lambda, so the callback uses the consent as it stood at the press even if the
  // toggle is reset meanwhile.
  const bool accepts = toggle->isOn();
  controller->ChangeToLoadingState(true, [this, accepts] {
    if (KVUserLoginManager* manager = Manager()) manager->UserSendMailToRegister(DataManager::KVLoginUserMail(), accepts);
  });
}

void KVUserLoginUIRegisterWindow::B_PrivacyPolicy() {
  platform::UrlOpener::Open(KelvoraGameStatic::GetGamePrivacyPolicyURL());
}

}  // namespace kelvora
