// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in panel's error pop-up: a message from the strings file (or a given text) over the
// panel, closed by its button.
#include <string>
#include <optional>
#include <string_view>

#include "online/LoginUITypes.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace kelvora {

class KVUserLoginUIPopUpController : public platform::Component {
public:
  KVUserLoginUIPopUpController();

  // The text keys of the messages.
  static const char* const mailNotValidPopUpString;
  static const char* const acceptPrivacyPolicyPopUpString;
  static const char* const connectionWithServerFailed;
  static const char* const signInNotSetUp;
  static const char* const serverFailed;
  static const char* const errorSendingMail;
  static const char* const otpNotValid;
  static const char* const codeFormatNotValid;

  /// States "FadeIn" and "FadeOut"; their events call "_PopUpShown" and "_PopUpHidden".
  platform::Ref<platform::Animator> m_animator;
  platform::Ref<platform::Text> popUpText;
  platform::Ref<platform::Object> canvasGO;
  platform::Ref<platform::Canvas> canvasCanvas;

  void ShowPopUp(LoginUIPopUpStrings popUp);
  void ShowPopUp(const std::string& text);
  void HidePopUp();
  /// Gone at once, without its fade (a panel opened afresh).
  void HidePopUpAtOnce();
  void B_ClosePopUp() { HidePopUp(); }
  /// The key of the message; "" (with an error logged) for a value without one.
  static std::string GetTextFromPopUpStrings(LoginUIPopUpStrings popUp);

  /// Shown or fading in, until it starts to fade out.
  bool IsShown() const { return shown_; }
  /// The message last asked for (what a parent reads; the bot reports it).
  std::optional<LoginUIPopUpStrings> lastPopUp() const { return last_; }

protected:
  void Awake() override;

private:
  bool shown_ = false;
  std::optional<LoginUIPopUpStrings> last_;
};

}  // namespace kelvora
