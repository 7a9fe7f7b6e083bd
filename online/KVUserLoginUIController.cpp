// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginUIController.h"

#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIMainButtonController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "online/KVUserLoginUIWindow.h"
#include "online/KVUserUtils.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::Routine;
using platform::WaitSeconds;
using platform::WaitUntil;

// Shows and hides the sign-in panel and decides which of its windows is up. Opening picks a window
// from the manager's state and sets it without a morph. Later changes start with
// ChangeToLoadingState, and then ChangeToWindowState or PetitionFailShowPopUp brings a window
// back. Those two share sequence_, so a new one replaces one that is still waiting. The window
// lookup and the button's label and place depend on currentWindowType, so it has to be set before
// they are used.
bool KVUserLoginUIController::bLoginIsVisible = false;
// Counts the panels that are fading out. SetFading changes it only when a panel's own state flips,
// so a panel adds at most one however often it is called.
int KVUserLoginUIController::s_fading_ = 0;

KVUserLoginUIController::KVUserLoginUIController() {
  DefineOperation("B_MainButton", [this] { B_MainButton(); });
  DefineOperation("B_CloseButton", [this] { B_CloseButton(); });
  DefineOperation("B_BackButton", [this] { B_BackButton(); });
  DefineOperation("_PanelFadeIn", [this] { PanelFadeIn(); });
  DefineOperation("_PanelFadeOut", [this] { PanelFadeOut(); });
  DefineOperation("_PanelHidden", [this] { PanelHidden(); });
}

void KVUserLoginUIController::Awake() {
  // Hidden until asked for.
  if (platform::Canvas* canvas = panelCanvas.Get()) canvas->SetEnabled(false);
  if (platform::CanvasGroup* group = panelGroup.Get()) {
    group->SetAlpha(0);
    group->SetInteractable(false);
  }
}

void KVUserLoginUIController::LateUpdate() {
  // The shown flag is shared by all panels, so owner_ keeps a panel that never opened from
  // reacting to the key.
  if (!bLoginIsVisible || !owner_ || !platform::Input::BackPressed()) return;
  KVUserLoginUIPopUpController* popUp = popUpController.Get();
  if (popUp && popUp->IsShown()) {
    popUp->HidePopUp();
  } else if (IsThisWindowActive(LoginUIWindowType::REGISTER)) {
    B_BackButton();
  } else {
    B_CloseButton();
  }
}

void KVUserLoginUIController::OnDestroy() {
  // Takes this panel's share out of the static count. Without it, a panel destroyed during its
  // fade-out would leave OnScreen() true.
  SetFading(false);
  if (owner_) bLoginIsVisible = false;
}

void KVUserLoginUIController::ShowLoginUI() {
  if (bLoginIsVisible) {
    platform::Log::Warning("Login UI already visible");
    return;
  }
  bLoginIsVisible = true;
  owner_ = true;
  // Reopening during a fade-out ends the fading state here. A "_PanelHidden" event that still
  // arrives is then ignored, because bLoginIsVisible is already true.
  SetFading(false);
  if (platform::Animator* animator = m_animator.Get())
    animator->Play("FadeIn");
  else
    PanelFadeIn();
  SetUIAccordingToCurrentState();
  // A message left from before the panel was closed (a late reply) has nothing to say now.
  if (KVUserLoginUIPopUpController* popUp = popUpController.Get()) {
    popUp->HidePopUpAtOnce();
    // No account server on this device: the parent is told at once, before typing anything.
    if (!KVUserUtils::IsServerSetUp()) popUp->ShowPopUp(LoginUIPopUpStrings::SIGN_IN_NOT_SET_UP);
  }
}

void KVUserLoginUIController::HideLoginUI() {
  if (!bLoginIsVisible) {
    platform::Log::Warning("Login UI already not visible");
    return;
  }
  // Must come before PanelHidden, which returns without hiding anything while this flag is set.
  bLoginIsVisible = false;
  // No touch reaches the panel while it fades away; a focused field lets go of the keyboard.
  if (platform::CanvasGroup* group = panelGroup.Get()) group->SetInteractable(false);
  if (platform::Animator* animator = m_animator.Get()) {
    // Keeps OnScreen() true until the "_PanelHidden" event, so touches stay the panel's during the
    // fade. Without an animator there is no fade, and the panel is hidden in the same call.
    SetFading(true);
    animator->Play("FadeOut");
  } else {
    PanelHidden();
  }
}

void KVUserLoginUIController::PanelFadeIn() {
  if (platform::Canvas* canvas = panelCanvas.Get()) canvas->SetEnabled(true);
  if (platform::CanvasGroup* group = panelGroup.Get()) group->SetInteractable(true);
  if (AnimCanvasGroupPlayer* fade = panelFade.Get())
    fade->PlayAnim();
  else if (platform::CanvasGroup* group = panelGroup.Get())
    group->SetAlpha(1);
}

void KVUserLoginUIController::PanelFadeOut() {
  if (AnimCanvasGroupPlayer* fade = panelFade.Get()) fade->PlayAnimReverse();
}

void KVUserLoginUIController::PanelHidden() {
  // Shown again before the fade-out ended: stay.
  if (bLoginIsVisible) return;
  SetFading(false);
  if (AnimCanvasGroupPlayer* fade = panelFade.Get()) fade->CancelAnim();
  if (platform::CanvasGroup* group = panelGroup.Get()) group->SetAlpha(0);
  if (platform::Canvas* canvas = panelCanvas.Get()) canvas->SetEnabled(false);
}

// Returns the first live window of the current type. If there is none it logs an error and falls
// back to the first live window of another type, so null comes back only when the list holds no
// live window.
KVUserLoginUIWindow* KVUserLoginUIController::GetCurrentWindow() {
  for (auto& ref : windowsList)
    if (KVUserLoginUIWindow* w = ref.Get(); w && w->windowType == currentWindowType) return w;
  platform::Log::Error("Did not find an active window");
  for (auto& ref : windowsList)
    if (KVUserLoginUIWindow* w = ref.Get()) return w;
  return nullptr;
}

void KVUserLoginUIController::QuickActivateWindow(LoginUIWindowType windowType) {
  StopSequence();
  for (auto& ref : windowsList)
    if (KVUserLoginUIWindow* w = ref.Get(); w && w->windowType != windowType) w->QuickHide();
  // Set before the next two steps: GetCurrentWindow searches by it, and the button asks
  // GetButtonPosForCurrentWindow for its place.
  currentWindowType = windowType;
  if (KVUserLoginUIWindow* w = GetCurrentWindow()) w->QuickShow();
  if (KVUserLoginUIMainButtonController* button = mainButtonController.Get())
    button->QuickUpdateButtonForWindowType(windowType);
}

void KVUserLoginUIController::SetUIAccordingToCurrentState() {
  KVUserLoginManager* manager = loginManager.Get();
  LoginUIWindowType type = LoginUIWindowType::MAIL;
  // The first check outranks saved credentials: until it has finished, the waiting window is
  // chosen even if a mail and password exist. Without a manager the choice stays MAIL.
  if (manager && !manager->bFinishedLoginCheck)
    type = LoginUIWindowType::WAITING_FIRST_CHECK;
  else if (manager && manager->HasAMailAndPassword())
    type = LoginUIWindowType::UNLINK;
  QuickActivateWindow(type);
}

bool KVUserLoginUIController::IsThisWindowActive(LoginUIWindowType windowType) const {
  for (const auto& ref : windowsList)
    if (KVUserLoginUIWindow* w = ref.Get(); w && w->windowType == windowType && w->IsWindowActive()) return true;
  return false;
}

void KVUserLoginUIController::B_MainButton() {
  // A tap that reaches the button while it morphs (or a Return key) does nothing.
  KVUserLoginUIMainButtonController* button = mainButtonController.Get();
  if (button && !button->IsInteractable()) return;
  if (KVUserLoginUIWindow* w = GetCurrentWindow()) w->MainButtonPressed();
}

void KVUserLoginUIController::B_CloseButton() { HideLoginUI(); }

void KVUserLoginUIController::B_BackButton() {
  if (!IsThisWindowActive(LoginUIWindowType::REGISTER)) return;
  KVUserLoginUIMainButtonController* button = mainButtonController.Get();
  if (button && !button->IsInteractable()) return;
  // Nothing is sent when going back, so the ring is not started. The mail window is requested only
  // once the circle is in place.
  ChangeToLoadingState(false, [this] { ChangeToWindowState(false, LoginUIWindowType::MAIL); });
}

void KVUserLoginUIController::ChangeToLoadingState(bool sentToServer, std::function<void()> OnAnimEnd) {
  // Fades the window that is current now, so this has to run before currentWindowType changes.
  // ChangeToWindowState does not fade out the old window itself.
  if (KVUserLoginUIWindow* w = GetCurrentWindow()) w->FadeOut();
  if (KVUserLoginUIMainButtonController* button = mainButtonController.Get())
    button->GoToCircleState(sentToServer, std::move(OnAnimEnd));
  else if (OnAnimEnd)
    OnAnimEnd();
}

platform::Vector2 KVUserLoginUIController::GetButtonSizeForCurrentWindow() const {
  return KVUserLoginUIMainButtonController::ButtonSize;
}

platform::Vector2 KVUserLoginUIController::GetButtonPosForCurrentWindow() const {
  return currentWindowType == LoginUIWindowType::CODE ? KVUserLoginUIMainButtonController::ButtonPosCode
                                                      : KVUserLoginUIMainButtonController::ButtonPosOther;
}

void KVUserLoginUIController::StopSequence() {
  if (sequence_) StopRoutine(sequence_);
  sequence_ = {};
}

void KVUserLoginUIController::ChangeToWindowState(bool forceDelay, LoginUIWindowType windowType) {
  // Changes at once, even with forceDelay: during the delay GetCurrentWindow already returns the
  // new window, though it has not faded in yet.
  currentWindowType = windowType;
  StopSequence();
  sequence_ = StartRoutine(C_ChangeToWindowState(forceDelay));
}

// With forceDelay the circle stays for 3 s first. Then the button starts to return, the ring plays
// to its end, and the window fades in 0.2 s later.
Routine KVUserLoginUIController::C_ChangeToWindowState(bool forceDelay) {
  if (forceDelay) co_await WaitSeconds{3.f};
  KVUserLoginUIMainButtonController* button = mainButtonController.Get();
  if (button) button->GoToButtonState(currentWindowType);
  // The button is looked up again at each check because it may have gone during the wait; a
  // missing button ends the wait instead of blocking the window for good.
  co_await WaitUntil([this] {
    KVUserLoginUIMainButtonController* b = mainButtonController.Get();
    return !b || b->HasLoadingUIFillStopped();
  });
  co_await WaitSeconds{0.2f};
  // Cleared before FadeIn, so that a sequence started from there does not try to stop this routine
  // while it is running.
  sequence_ = {};
  if (KVUserLoginUIWindow* w = GetCurrentWindow()) w->FadeIn();
}

void KVUserLoginUIController::PetitionFailShowPopUp(LoginUIPopUpStrings popUpStrings) {
  StopSequence();
  sequence_ = StartRoutine(C_PetitionFail(popUpStrings));
}

// currentWindowType is left as it was, so a failed request returns to the window it came from. The
// pop-up and that window appear after a fixed 1.5 s, without checking the ring.
Routine KVUserLoginUIController::C_PetitionFail(LoginUIPopUpStrings popUp) {
  if (KVUserLoginUIMainButtonController* button = mainButtonController.Get()) button->GoToButtonState(currentWindowType);
  co_await WaitSeconds{1.5f};
  sequence_ = {};
  if (KVUserLoginUIPopUpController* p = popUpController.Get()) p->ShowPopUp(popUp);
  if (KVUserLoginUIWindow* w = GetCurrentWindow()) w->FadeIn();
}

}  // namespace kelvora
