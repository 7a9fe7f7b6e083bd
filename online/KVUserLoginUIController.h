// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the sign-in panel shown over the forest menu: one window at a time, the shared main
// button, the error pop-up, and the timed sequences between them. The sign-in manager drives it
// through LoginScreens after each reply; the panel's own controls call the B_ operations.
#include <functional>
#include <vector>

#include "online/LoginUITypes.h"
#include "platform/anim/Animator.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "uianim/AnimCanvasGroupPlayer.h"

namespace kelvora {

class KVUserLoginManager;
class KVUserLoginUIMainButtonController;
class KVUserLoginUIPopUpController;
class KVUserLoginUIWindow;

class KVUserLoginUIController : public platform::Component, public LoginScreens {
public:
  KVUserLoginUIController();

  /// The panel is shown (from ShowLoginUI until HideLoginUI); the menu ignores touches meanwhile.
  static bool bLoginIsVisible;
  static bool Visible() { return bLoginIsVisible; }
  /// The panel covers the screen: shown, or still fading out. A touch then is the panel's, not
  /// the menu's under it.
  static bool OnScreen() { return bLoginIsVisible || s_fading_ > 0; }

  /// States "FadeIn" and "FadeOut"; their events call "_PanelFadeIn", "_PanelFadeOut" and
  /// "_PanelHidden" on this object.
  platform::Ref<platform::Animator> m_animator;
  platform::Ref<KVUserLoginManager> loginManager;
  platform::Ref<KVUserLoginUIMainButtonController> mainButtonController;
  platform::Ref<KVUserLoginUIPopUpController> popUpController;
  LoginUIWindowType currentWindowType = LoginUIWindowType::MAIL;
  std::vector<platform::Ref<KVUserLoginUIWindow>> windowsList;
  /// The panel's own canvas (switched off while hidden), group and alpha player.
  platform::Ref<platform::Canvas> panelCanvas;
  platform::Ref<platform::CanvasGroup> panelGroup;
  platform::Ref<AnimCanvasGroupPlayer> panelFade;

  // ---- LoginScreens ----
  void ShowLoginUI() override;
  void HideLoginUI() override;
  void ChangeToWindowState(bool forceDelay, LoginUIWindowType windowType) override;
  void PetitionFailShowPopUp(LoginUIPopUpStrings popUpStrings) override;

  // ---- Controls ----
  void B_MainButton();
  void B_CloseButton();
  void B_BackButton();

  KVUserLoginUIWindow* GetCurrentWindow();
  void QuickActivateWindow(LoginUIWindowType windowType);
  void SetUIAccordingToCurrentState();
  bool IsThisWindowActive(LoginUIWindowType windowType) const;
  /// The current window fades out while the main button goes to its circle; `OnAnimEnd` runs
  /// when the circle is in place (with the ring started when `sentToServer`).
  void ChangeToLoadingState(bool sentToServer, std::function<void()> OnAnimEnd);
  platform::Vector2 GetButtonSizeForCurrentWindow() const;
  platform::Vector2 GetButtonPosForCurrentWindow() const;

  /// Forgets the shown flag (tests; a new run).
  static void ResetVisible() {
    bLoginIsVisible = false;
    s_fading_ = 0;
  }

protected:
  void Awake() override;
  /// The back key while the panel is up (after the menu's Update, which ignores it meanwhile):
  /// closes the pop-up, else goes back from REGISTER, else closes the panel.
  void LateUpdate() override;
  void OnDestroy() override;

private:
  platform::Routine C_ChangeToWindowState(bool forceDelay);
  platform::Routine C_PetitionFail(LoginUIPopUpStrings popUp);
  void StopSequence();
  void PanelFadeIn();
  void PanelFadeOut();
  void PanelHidden();

  platform::RoutineHandle sequence_;
  bool owner_ = false;  // this panel set bLoginIsVisible
  bool fading_ = false;  // this panel is fading out
  void SetFading(bool on) {
    if (on != fading_) s_fading_ += on ? 1 : -1;
    fading_ = on;
  }
  static int s_fading_;
};

}  // namespace kelvora
