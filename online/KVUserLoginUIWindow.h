// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the sign-in panel's windows: its type, its alpha group and player, and the three
// operations the panel calls (when it hides, when it shows, when the main button is pressed).
#include "online/LoginUITypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "uianim/AnimCanvasGroupPlayer.h"

namespace kelvora {

class KVUserLoginManager;
class KVUserLoginUIController;

class KVUserLoginUIWindow : public platform::Component {
public:
  platform::Ref<KVUserLoginUIController> loginUIController;
  LoginUIWindowType windowType = LoginUIWindowType::MAIL;
  platform::Ref<platform::CanvasGroup> canvasGroup;
  platform::Ref<AnimCanvasGroupPlayer> animCGPlayer;

  /// The window stops taking input (before it hides or fades out).
  virtual void ChangeToDisableSetup();
  /// The window is filled in and takes input again (as it shows or fades in).
  virtual void ChangeToEnableSetup();
  virtual void MainButtonPressed() {}

  /// Alpha 0, object inactive, disable setup, at once.
  void QuickHide();
  /// Alpha 1, object active, enable setup, at once.
  void QuickShow();
  /// Object active, alpha player forwards, enable setup.
  void FadeIn();
  /// Disable setup, alpha player backwards, object inactive at the end.
  void FadeOut();
  /// Its object is active and its alpha is not 0.
  bool IsWindowActive() const;

protected:
  KVUserLoginManager* Manager() const;
};

}  // namespace kelvora
