// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUIUnlinkWindow.h"

#include "core/DataManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUITexts.h"

namespace kelvora {

// Shows the linked address and, on the main button, asks the sign-in manager to unlink from inside
// the callback given to the controller's loading state.
KVUserLoginUIUnlinkWindow::KVUserLoginUIUnlinkWindow() { windowType = LoginUIWindowType::UNLINK; }

void KVUserLoginUIUnlinkWindow::ChangeToEnableSetup() {
  KVUserLoginUIWindow::ChangeToEnableSetup();
  if (platform::Text* text = userMailText.Get()) {
    text->SetText(DataManager::KVLoginUserMail());
    SetLoginFont(*text);
  }
}

void KVUserLoginUIUnlinkWindow::MainButtonPressed() {
  KVUserLoginUIController* controller = loginUIController.Get();
  if (!controller) return;
  // Manager() is asked when the callback runs, not at the press; if it gives null, no unlink is
  // requested.
  controller->ChangeToLoadingState(true, [this] {
    if (KVUserLoginManager* manager = Manager()) manager->UserUnlink();
  });
}

}  // namespace kelvora
