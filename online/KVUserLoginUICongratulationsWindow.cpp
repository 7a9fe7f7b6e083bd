// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUICongratulationsWindow.h"

#include "core/DataManager.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUITexts.h"

namespace kelvora {

// Ends the sign-in flow: enabling this window copies the saved address into its text, and the main
// button hides the whole panel through the controller.
KVUserLoginUICongratulationsWindow::KVUserLoginUICongratulationsWindow() {
  windowType = LoginUIWindowType::CONGRATULATIONS;
}

void KVUserLoginUICongratulationsWindow::ChangeToEnableSetup() {
  KVUserLoginUIWindow::ChangeToEnableSetup();
  if (platform::Text* text = userMailText.Get()) {
    // Read on each enable, so the text follows the address saved at that moment.
    text->SetText(DataManager::KVLoginUserMail());
    SetLoginFont(*text);
  }
}

void KVUserLoginUICongratulationsWindow::MainButtonPressed() {
  if (KVUserLoginUIController* controller = loginUIController.Get()) controller->HideLoginUI();
}

}  // namespace kelvora
