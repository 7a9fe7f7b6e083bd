// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUIWindow.h"

#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIController.h"
#include "platform/scene/Object.h"

namespace kelvora {

// Shows and hides a window by keeping the object's active flag, the group's alpha and its input in
// step. The quick calls set all three at once, while the fades leave the alpha to the player if
// there is one. Derived windows join in through the two virtual setups.
KVUserLoginManager* KVUserLoginUIWindow::Manager() const {
  KVUserLoginUIController* controller = loginUIController.Get();
  return controller ? controller->loginManager.Get() : nullptr;
}

// A window that is fading or hidden takes no touches: a tap during a fade reaches nothing.
void KVUserLoginUIWindow::ChangeToDisableSetup() {
  if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetInteractable(false);
}

void KVUserLoginUIWindow::ChangeToEnableSetup() {
  if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetInteractable(true);
}

void KVUserLoginUIWindow::QuickHide() {
  // Cancelled first, so that a running fade does not go on changing the alpha set below.
  if (AnimCanvasGroupPlayer* player = animCGPlayer.Get()) player->CancelAnim();
  if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
  gameObject().SetActive(false);
  ChangeToDisableSetup();
}

void KVUserLoginUIWindow::QuickShow() {
  if (AnimCanvasGroupPlayer* player = animCGPlayer.Get()) player->CancelAnim();
  if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
  gameObject().SetActive(true);
  ChangeToEnableSetup();
}

void KVUserLoginUIWindow::FadeIn() {
  gameObject().SetActive(true);
  if (AnimCanvasGroupPlayer* player = animCGPlayer.Get())
    player->PlayAnim();
  else if (platform::CanvasGroup* group = canvasGroup.Get())
    group->SetAlpha(1);
  // Runs once the fade has started, not at its end, so input is on while the alpha is still
  // rising.
  ChangeToEnableSetup();
}

void KVUserLoginUIWindow::FadeOut() {
  ChangeToDisableSetup();
  AnimCanvasGroupPlayer* player = animCGPlayer.Get();
  // With no player, or under an inactive parent, the end state is set directly.
  if (!player || !gameObject().activeInHierarchy()) {
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0);
    gameObject().SetActive(false);
    return;
  }
  // The object stays active until the reverse animation ends; deactivated now, it would vanish
  // without a fade.
  player->PlayAnimReverse(nullptr, [this] { gameObject().SetActive(false); });
}

bool KVUserLoginUIWindow::IsWindowActive() const {
  const platform::CanvasGroup* group = canvasGroup.Get();
  // Without a group the active flag alone decides; at alpha 0.2 in a fade-out the window still
  // counts as active.
  return gameObject().activeSelf() && (!group || group->alpha() != 0);
}

}  // namespace kelvora
