// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link between this device and a parent's account. The link is the two saved values
// "KV_LOGIN_USERMAIL" and "KV_LOGIN_PASSKEY"; it is checked against the server once per start of
// the game, made by mail -> (registration) -> code, and undone by unlink. After each reply it tells
// the screens which window to show or which failure to report. One per run: it survives scene
// loads and a later copy removes itself.
#include <string>

#include "online/LoginUITypes.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace kelvora {

class KVUserLoginAPI;

class KVUserLoginManager : public platform::Component {
public:
  KVUserLoginManager();
  ~KVUserLoginManager() override;

  static KVUserLoginManager* Instance() { return s_instance.Get(); }
  /// True when a manager exists; otherwise logs the warning "LoginManager instance is null".
  static bool IsThereAnInstance();
  /// Shows / hides the sign-in screens, when there is a manager.
  static void OpenLoginUI();
  static void CloseLoginUI();

  /// Set up with the scene: the screens (may stay empty: replies are then only logged) and the
  /// request component (required to send anything).
  LoginScreens* loginUIController = nullptr;
  platform::Ref<KVUserLoginAPI> loginAPI;

  /// Both saved values are non-empty.
  bool HasAMailAndPassword() const;
  /// Linked and confirmed: false while the start-up check is in flight.
  bool UserIsLoggedIn() const;
  /// False while the start-up check of a saved link is in flight.
  bool bFinishedLoginCheck = true;
  /// The last mail request answered that the address has an account. Not saved.
  bool bIsAlreadyRegistered = false;

  void CheckLoginWithSavedMailAndPassword();
  void UserSendMailToCheckForOTP(const std::string& mail);
  void UserSendMailToRegister(const std::string& mail, bool accepts_privacy);
  void UserSendCode(const std::string& mail, const std::string& code);
  void ResendMailForAnotherCode();
  void UserUnlink();

  /// The last reply said "no" because the server refused the request's checksum: this game's
  /// salt (account.checksum_salt) is not the server's. Shown to the parent as a server error.
  static bool checksumRefused;

  /// Raised after a code was accepted and the passkey saved / after an unlink.
  static platform::Event<> UserHasManuallyLoggedInEvent;
  static platform::Event<> UserHasManuallyLoggedOutEvent;

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  static platform::Ref<KVUserLoginManager> s_instance;
  bool duplicate_ = false;
};

}  // namespace kelvora
