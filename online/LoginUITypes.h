// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows of the sign-in panel and the messages its pop-up can show, shared by the sign-in
// manager (which decides) and the screens (which show).
#include <string_view>

namespace kelvora {

enum class LoginUIWindowType { REGISTER, MAIL, CODE, UNLINK, CONGRATULATIONS, WAITING_FIRST_CHECK };

enum class LoginUIPopUpStrings {
  MAIL_NOT_VALID,
  ACCEPT_PRIVACY_POLICY,
  CONNECT_SERVER_FAIL,
  SERVER_ERROR,
  ERROR_SENDING_MAIL,
  OTP_NOT_VALID,
  CODE_NOT_VALID,
  SIGN_IN_NOT_SET_UP,  ///< no account server is set on this device: nothing is sent
};

/// The value's name as written above ("CODE", "OTP_NOT_VALID"), for log lines.
constexpr std::string_view Name(LoginUIWindowType type) {
  switch (type) {
    case LoginUIWindowType::REGISTER: return "REGISTER";
    case LoginUIWindowType::MAIL: return "MAIL";
    case LoginUIWindowType::CODE: return "CODE";
    case LoginUIWindowType::UNLINK: return "UNLINK";
    case LoginUIWindowType::CONGRATULATIONS: return "CONGRATULATIONS";
    case LoginUIWindowType::WAITING_FIRST_CHECK: return "WAITING_FIRST_CHECK";
  }
  return "";
}

constexpr std::string_view Name(LoginUIPopUpStrings popUp) {
  switch (popUp) {
    case LoginUIPopUpStrings::MAIL_NOT_VALID: return "MAIL_NOT_VALID";
    case LoginUIPopUpStrings::ACCEPT_PRIVACY_POLICY: return "ACCEPT_PRIVACY_POLICY";
    case LoginUIPopUpStrings::CONNECT_SERVER_FAIL: return "CONNECT_SERVER_FAIL";
    case LoginUIPopUpStrings::SERVER_ERROR: return "SERVER_ERROR";
    case LoginUIPopUpStrings::ERROR_SENDING_MAIL: return "ERROR_SENDING_MAIL";
    case LoginUIPopUpStrings::OTP_NOT_VALID: return "OTP_NOT_VALID";
    case LoginUIPopUpStrings::CODE_NOT_VALID: return "CODE_NOT_VALID";
    case LoginUIPopUpStrings::SIGN_IN_NOT_SET_UP: return "SIGN_IN_NOT_SET_UP";
  }
  return "";
}

/// What the sign-in manager asks of the screens after each reply. KVUserLoginUIController is the
/// real one; tests record the calls.
class LoginScreens {
public:
  virtual ~LoginScreens() = default;
  virtual void ShowLoginUI() = 0;
  virtual void HideLoginUI() = 0;
  /// Makes `type` the current window; with `forceDelay` the loading state lasts its minimum first.
  virtual void ChangeToWindowState(bool forceDelay, LoginUIWindowType type) = 0;
  /// The main button comes back, then the pop-up shows and the current window fades in again.
  virtual void PetitionFailShowPopUp(LoginUIPopUpStrings popUp) = 0;
};

}  // namespace kelvora
