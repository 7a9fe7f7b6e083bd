// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/KVUserLoginManager.h"

#include <string>

#include "core/DataManager.h"
#include "online/KVUserLoginAPI.h"
#include "online/KVUserLoginAPIResponseData.h"
#include "online/KVUserUtils.h"
#include "online/protocol/AccountReply.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"

namespace kelvora {

using platform::Log;

// Keeps the saved mail and passkey in step with the account server's answers and steers the
// sign-in screens. Requests go out through loginAPI with two callbacks: one parses the reply body
// and picks a window through ToWindow or a pop-up through Fail, the other turns a failed request
// into a pop-up. Replies share bIsAlreadyRegistered, which decides how a resend is made, and the
// static checksumRefused. A code reply stores just the passkey, so the mail must already be in
// DataManager for the link to count.
platform::Ref<KVUserLoginManager> KVUserLoginManager::s_instance;
platform::Event<> KVUserLoginManager::UserHasManuallyLoggedInEvent;
platform::Event<> KVUserLoginManager::UserHasManuallyLoggedOutEvent;
bool KVUserLoginManager::checksumRefused = false;

namespace {

std::string ErrorText(std::int32_t error, const std::string& errorMsg) {
  return std::to_string(error) + " " + errorMsg;
}

}  // namespace

KVUserLoginManager::KVUserLoginManager() = default;
KVUserLoginManager::~KVUserLoginManager() = default;

// The first manager to wake takes s_instance and survives scene loads. A later one marks itself
// before asking for its own destruction, because Start and OnDestroy test duplicate_ to stay out
// of the surviving manager's state.
void KVUserLoginManager::Awake() {
  if (KVUserLoginManager* other = s_instance.Get(); other && other != this) {
    duplicate_ = true;
    platform::Object::Destroy(&gameObject());
    return;
  }
  s_instance = this;
  platform::Object::DontDestroyOnLoad(&gameObject());
}

void KVUserLoginManager::Start() {
  if (duplicate_) return;
  if (HasAMailAndPassword()) {
    CheckLoginWithSavedMailAndPassword();
  } else {
    // With no complete saved pair there is nothing to confirm, so the check counts as done without
    // a request.
    bFinishedLoginCheck = true;
  }
}

// Clears the shared reference only for the manager that holds it; the end of a duplicate must not
// leave the survivor unreachable.
void KVUserLoginManager::OnDestroy() {
  if (!duplicate_ && s_instance.Get() == this) s_instance.Reset();
}

bool KVUserLoginManager::IsThereAnInstance() {
  if (s_instance) return true;
  Log::Warning("LoginManager instance is null");
  return false;
}

void KVUserLoginManager::OpenLoginUI() {
  if (!IsThereAnInstance()) return;
  if (LoginScreens* screens = s_instance->loginUIController) screens->ShowLoginUI();
}

void KVUserLoginManager::CloseLoginUI() {
  if (!IsThereAnInstance()) return;
  if (LoginScreens* screens = s_instance->loginUIController) screens->HideLoginUI();
}

bool KVUserLoginManager::HasAMailAndPassword() const {
  return !DataManager::KVLoginUserMail().empty() && !DataManager::KVLoginPasskey().empty();
}

// After a failed connection, or with no server set, the flag is true and the saved pair alone
// decides, so true does not prove that the server confirmed the link. A saved mail without a
// passkey gives false.
bool KVUserLoginManager::UserIsLoggedIn() const { return bFinishedLoginCheck && HasAMailAndPassword(); }

// ---- Replies ----
// Every callback holds a checked reference: a reply that arrives after the manager is gone is
// dropped, and one that arrives with no screens set up is only logged.

namespace {

// Moves the screens on after a reply. The reference is tested first because the reply can outlive
// the manager.
void ToWindow(const platform::Ref<KVUserLoginManager>& self, LoginUIWindowType type) {
  if (!self) return;
  if (LoginScreens* screens = self->loginUIController)
    screens->ChangeToWindowState(true, type);
  else
    Log::Info("LoginManager: next window " + std::string(Name(type)) + " (no screens)");
}

// Counterpart of ToWindow for failures. The error callbacks pass their reference on untested and
// rely on the check here.
void Fail(const platform::Ref<KVUserLoginManager>& self, LoginUIPopUpStrings popUp) {
  if (!self) return;
  if (popUp == LoginUIPopUpStrings::SIGN_IN_NOT_SET_UP)
    Log::Info("LoginManager: sign-in is not set up on this device (no server.base_url): nothing sent");
  if (LoginScreens* screens = self->loginUIController)
    screens->PetitionFailShowPopUp(popUp);
  else
    Log::Info("LoginManager: failure " + std::string(Name(popUp)) + " (no screens)");
}

// A "no" that only says the server refused the checksum: logged as such, and the parent is told
// of a server error, not of a wrong address or code.
bool RefusedChecksum(const platform::Ref<KVUserLoginManager>& self, const KVUserLoginAPIResponseData& reply) {
  // Written on every call, so a later reply clears an earlier refusal: "no" with the checksum
  // reason gives true, while "ok" or "no" with another reason gives false.
  KVUserLoginManager::checksumRefused =
      reply.result == "no" && reply.reason == protocol::AccountReply::kReasonChecksum;
  if (!KVUserLoginManager::checksumRefused) return false;
  Log::Error("LoginManager: the server refused the checksum: this game's checksum salt "
             "(account.checksum_salt) is not the server's");
  // The failure is reported here, which is why callers leave their branch for a true result empty.
  Fail(self, LoginUIPopUpStrings::SERVER_ERROR);
  return true;
}

// No account server is set: the screens say so at once, and nothing is sent.
bool NotSetUp(KVUserLoginManager* manager) {
  // A true result means the pop-up has already been requested, so the caller just returns.
  if (KVUserUtils::IsServerSetUp()) return false;
  Fail(platform::Ref<KVUserLoginManager>(manager), LoginUIPopUpStrings::SIGN_IN_NOT_SET_UP);
  return true;
}

}  // namespace

// Confirms the saved pair with the server. Both early exits set bFinishedLoginCheck and keep the
// pair, so a device that cannot ask stays linked.
void KVUserLoginManager::CheckLoginWithSavedMailAndPassword() {
  if (!KVUserUtils::IsServerSetUp()) {
    Log::Info("LoginManager: no server set; the saved link stays unconfirmed");
    bFinishedLoginCheck = true;
    return;
  }
  if (!loginAPI) {
    Log::Error("LoginManager: no login API set up; the saved link stays unconfirmed");
    bFinishedLoginCheck = true;
    return;
  }
  // Lowered before the request goes out, so UserIsLoggedIn answers false until one of the two
  // callbacks raises it again.
  bFinishedLoginCheck = false;
  platform::Ref<KVUserLoginManager> self(this);
  loginAPI->kvLogin(
      DataManager::KVLoginUserMail(), DataManager::KVLoginPasskey(),
      [self](const std::string& body) {
        if (!self) return;
        // Set before the reply is judged, so each way out below leaves the check finished.
        self->bFinishedLoginCheck = true;
        auto reply = KVUserLoginAPIResponseData::FromJson(body);
        // Only the server's own answer can end the link. A reply that is not one (empty, a Wi-Fi
        // sign-in page, a result that is not "ok" or "no") counts as no connection.
        // (A reply that is no JSON object at all has been logged as such when it was read.)
        if (!reply || (reply->result != "ok" && reply->result != "no")) {
          if (reply)
            Log::Warning("LoginManager: server error checking login 200 the reply is not the server's answer (" +
                         std::to_string(body.size()) + " bytes); the saved link stays");
          return;
        }
        // An "ok" counts only when cs matches the text "ok" followed by this device's identifier,
        // which ties the answer to this device.
        if (reply->result == "ok" &&
            KVUserUtils::DoesServerCSMatch("ok" + KVUserUtils::GetDeviceIdForLogin(), reply->cs)) {
          Log::Info("LoginManager: Login success");
          return;
        }
        // Reached by a "no" and by an "ok" whose cs does not match. Emptying both values makes
        // HasAMailAndPassword false, and UserIsLoggedIn with it.
        Log::Info("LoginManager: the server did not confirm the saved link; signed out");
        DataManager::KVLoginUserMail("");
        DataManager::KVLoginPasskey("");
      },
      [self](std::int32_t error, const std::string& errorMsg) {
        if (!self) return;
        Log::Warning("LoginManager: server error checking login " + ErrorText(error, errorMsg));
        self->bFinishedLoginCheck = true;  // signed in without confirmation
      });
}

// First step of signing in: the answer decides between the code window and the registration
// window. It does not save the address.
void KVUserLoginManager::UserSendMailToCheckForOTP(const std::string& mail) {
  if (NotSetUp(this)) return;
  if (!loginAPI) {
    Log::Error("LoginManager: no login API set up");
    Fail(platform::Ref<KVUserLoginManager>(this), LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
    return;
  }
  platform::Ref<KVUserLoginManager> self(this);
  loginAPI->kvMail(
      mail,
      [self](const std::string& body) {
        if (!self) return;
        auto reply = KVUserLoginAPIResponseData::FromJson(body);
        if (!reply) {
          Fail(self, LoginUIPopUpStrings::ERROR_SENDING_MAIL);
        } else if (RefusedChecksum(self, *reply)) {
        } else if (reply->result == "ok") {
          // Remembered so that ResendMailForAnotherCode repeats this request instead of a
          // registration.
          self->bIsAlreadyRegistered = true;
          ToWindow(self, LoginUIWindowType::CODE);
        } else if (reply->result == "no") {
          // Here "no" is a normal answer, an address without an account. The checksum test has to
          // come first, since its refusal is also a "no" and would otherwise open the registration
          // window.
          self->bIsAlreadyRegistered = false;
          ToWindow(self, LoginUIWindowType::REGISTER);
        } else {
          Log::Warning("LoginManager: Don't know what to do with result: " + body);
          Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
        }
      },
      [self](std::int32_t error, const std::string& errorMsg) {
        Log::Warning("LoginManager: mail request failed " + ErrorText(error, errorMsg));
        Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
      });
}

// Success leads to the code window. Unlike the mail request, a plain "no" has no branch of its own
// and ends as a connection failure. bIsAlreadyRegistered is left as it was, so a resend after a
// first registration registers again.
void KVUserLoginManager::UserSendMailToRegister(const std::string& mail, bool accepts_privacy) {
  if (NotSetUp(this)) return;
  if (!loginAPI) {
    Log::Error("LoginManager: no login API set up");
    Fail(platform::Ref<KVUserLoginManager>(this), LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
    return;
  }
  platform::Ref<KVUserLoginManager> self(this);
  loginAPI->kvReg(
      mail, accepts_privacy,
      [self](const std::string& body) {
        auto reply = KVUserLoginAPIResponseData::FromJson(body);
        if (!reply) {
          Fail(self, LoginUIPopUpStrings::SERVER_ERROR);
        } else if (RefusedChecksum(self, *reply)) {
        } else if (reply->result == "ok") {
          ToWindow(self, LoginUIWindowType::CODE);
        } else {
          Log::Warning("LoginManager: Don't know what to do with the registration reply's result: " + reply->result);
          Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
        }
      },
      [self](std::int32_t error, const std::string& errorMsg) {
        Log::Warning("LoginManager: registration request failed " + ErrorText(error, errorMsg));
        Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
      });
}

// Exchanges the typed code for a passkey. The mail is only sent along, not stored.
void KVUserLoginManager::UserSendCode(const std::string& mail, const std::string& code) {
  if (NotSetUp(this)) return;
  if (!loginAPI) {
    Log::Error("LoginManager: no login API set up");
    Fail(platform::Ref<KVUserLoginManager>(this), LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
    return;
  }
  platform::Ref<KVUserLoginManager> self(this);
  loginAPI->kvOtp(
      mail, code,
      [self](const std::string& body) {
        if (!self) return;
        auto reply = KVUserLoginAPIResponseData::FromJson(body);
        if (!reply) {
          Fail(self, LoginUIPopUpStrings::SERVER_ERROR);
        } else if (RefusedChecksum(self, *reply)) {
        } else if (reply->result == "ok") {
          if (reply->passkey.empty()) Log::Warning("LoginManager: the code reply holds no passkey; this device stays signed out");
          // Saved before the window changes and the event is raised, so whoever reacts to either
          // already finds the new passkey.
          DataManager::KVLoginPasskey(reply->passkey);
          ToWindow(self, LoginUIWindowType::CONGRATULATIONS);
          UserHasManuallyLoggedInEvent.Raise();
        } else if (reply->result == "no") {
          // A refused checksum was filtered out above, so this "no" is about the code itself.
          Fail(self, LoginUIPopUpStrings::OTP_NOT_VALID);
        } else {
          // Neither answer: the screens must not wait for ever, the parent can try again.
          Log::Warning("LoginManager: Don't know what to do with the code reply's result: " + reply->result);
          Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
        }
      },
      [self](std::int32_t error, const std::string& errorMsg) {
        Log::Warning("LoginManager: code request failed " + ErrorText(error, errorMsg));
        Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
      });
}

// Repeats whichever request led to the code window, judged by the last mail reply. The
// registration path passes true for privacy.
void KVUserLoginManager::ResendMailForAnotherCode() {
  std::string mail = DataManager::KVLoginUserMail();
  if (bIsAlreadyRegistered)
    UserSendMailToCheckForOTP(mail);
  else
    UserSendMailToRegister(mail, true);
}

// Ends the link locally first and tells the server afterwards, so the device is signed out even
// when the request fails. The pair is copied before it is cleared because the request still has to
// carry it.
void KVUserLoginManager::UserUnlink() {
  std::string mail = DataManager::KVLoginUserMail();
  std::string passkey = DataManager::KVLoginPasskey();
  DataManager::KVLoginUserMail("");
  DataManager::KVLoginPasskey("");
  platform::Ref<KVUserLoginManager> self(this);
  // The screens return to the mail window and listeners are told without waiting for a reply; a
  // failed request later adds a pop-up.
  ToWindow(self, LoginUIWindowType::MAIL);
  UserHasManuallyLoggedOutEvent.Raise();
  if (!loginAPI) {
    Log::Error("LoginManager: no login API set up; unlinked on this device only");
    Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
    return;
  }
  // The reply body is ignored, as nothing on this device depends on it any more.
  loginAPI->kvUnlink(
      mail, passkey, [](const std::string&) {},
      [self](std::int32_t error, const std::string& errorMsg) {
        Log::Warning("LoginManager: unlink request failed " + ErrorText(error, errorMsg));
        Fail(self, LoginUIPopUpStrings::CONNECT_SERVER_FAIL);
      });
}

}  // namespace kelvora
