// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignInScreens.h"

#include <algorithm>
#include <optional>

#include "core/DataManager.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUICodeInputController.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "online/KVUserLoginUIWindow.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace kelvora {
namespace {

using W = LoginUIWindowType;
using P = LoginUIPopUpStrings;

// Opens the sign-in panel in one requested state and leaves it there to be looked at.
// StartSignInScreen checks the state's name, resets the shared Stage and loads "company".
// SignInScreenStep, run after each frame, waits for the "Menu" scene, counts frames there and
// calls StageNow once. State names are compared with what Name gives for the window and pop-up
// enums, with "LOADING" as the one extra.
constexpr const char* kSampleMail = "familia.garcia+peques@correo.example";

// The engine pointer stays null until StartSignInScreen accepts a state, which keeps
// SignInScreenStep idle in runs that never asked for this.
struct Stage {
  platform::Engine* engine = nullptr;
  std::string state;
  int menuFrames = 0;
  bool staged = false;
};

Stage& S() {
  static Stage s;
  return s;
}

// Empty when the name is no window, which sends StageNow on to "LOADING" and the pop-ups.
std::optional<W> WindowNamed(const std::string& n) {
  for (W w : {W::REGISTER, W::MAIL, W::CODE, W::UNLINK, W::CONGRATULATIONS, W::WAITING_FIRST_CHECK})
    if (Name(w) == n) return w;
  return std::nullopt;
}

std::optional<P> PopUpNamed(const std::string& n) {
  for (P p : {P::MAIL_NOT_VALID, P::ACCEPT_PRIVACY_POLICY, P::CONNECT_SERVER_FAIL, P::SERVER_ERROR,
              P::ERROR_SENDING_MAIL, P::OTP_NOT_VALID, P::CODE_NOT_VALID, P::SIGN_IN_NOT_SET_UP})
    if (Name(p) == n) return p;
  return std::nullopt;
}

void StageNow() {
  // The search includes inactive objects because the panel is looked up before it is opened.
  platform::Object* o = platform::Object::FindIncludingInactive("LoginUI");
  auto* panel = o ? o->GetComponent<KVUserLoginUIController>() : nullptr;
  if (!panel) return;
  KVUserLoginManager::OpenLoginUI();
  const std::string& state = S().state;
  if (std::optional<W> w = WindowNamed(state)) {
    panel->QuickActivateWindow(*w);
  } else if (state == "LOADING") {
    panel->QuickActivateWindow(W::MAIL);
    panel->ChangeToLoadingState(true, nullptr);
  } else if (std::optional<P> p = PopUpNamed(state)) {
    // A pop-up needs a window behind it: the privacy one gets REGISTER, the two code errors get
    // CODE and the rest get MAIL, so SERVER_ERROR appears over MAIL.
    panel->QuickActivateWindow(*p == P::ACCEPT_PRIVACY_POLICY ? W::REGISTER
                               : *p == P::OTP_NOT_VALID || *p == P::CODE_NOT_VALID ? W::CODE
                                                                                   : W::MAIL);
    if (auto* popUp = panel->popUpController.Get()) popUp->ShowPopUp(*p);
  }
  // What a parent would have typed by then.
  if (KVUserLoginUIWindow* current = panel->GetCurrentWindow()) {
    // Windows without a code input controller are left as they are.
    if (auto* code = current->gameObject().GetComponent<KVUserLoginUICodeInputController>())
      if (auto* field = code->codeInputField.Get()) field->SetText("482");
  }
}

}  // namespace

// StartSignInScreen accepts exactly these names and lists them in its error in this order, so a
// state added here also needs a branch in StageNow.
std::vector<std::string> SignInScreenStates() {
  std::vector<std::string> out;
  for (W w : {W::MAIL, W::REGISTER, W::CODE, W::UNLINK, W::CONGRATULATIONS, W::WAITING_FIRST_CHECK})
    out.emplace_back(Name(w));
  out.emplace_back("LOADING");
  for (P p : {P::MAIL_NOT_VALID, P::ACCEPT_PRIVACY_POLICY, P::CONNECT_SERVER_FAIL, P::SERVER_ERROR,
              P::ERROR_SENDING_MAIL, P::OTP_NOT_VALID, P::CODE_NOT_VALID, P::SIGN_IN_NOT_SET_UP})
    out.emplace_back(Name(p));
  return out;
}

bool StartSignInScreen(platform::Engine& engine, const std::string& state, std::string* error) {
  const auto states = SignInScreenStates();
  if (std::find(states.begin(), states.end(), state) == states.end()) {
    if (error) {
      *error = "--sign-in takes one of:";
      for (const auto& s : states) *error += " " + s;
    }
    return false;
  }
  // Replacing the whole Stage also puts the frame count and the staged flag back to their
  // defaults.
  S() = Stage{&engine, state};
  // Straight to the forest's title (no first-run film) with an address the windows show.
  DataManager::SetCinematica(1);
  DataManager::KVLoginUserMail(kSampleMail);
  engine.LoadSceneNow("company");
  return true;
}

void SignInScreenStep() {
  Stage& s = S();
  if (!s.engine || s.staged || s.engine->activeScene().name() != "Menu") return;
  // The count goes up before the test: menu frames 1 to 29 return here and the 30th stages the
  // panel.
  if (++s.menuFrames < 30) return;
  // Set before staging, so the panel is staged at most once per start.
  s.staged = true;
  StageNow();
}

}  // namespace kelvora
