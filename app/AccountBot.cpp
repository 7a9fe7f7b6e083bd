// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccountBot.h"

#include <fstream>
#include <sstream>

#include "app/GateBot.h"
#include "core/DataManager.h"
#include "menus/MenuBot.h"
#include "online/KVUserLoginManager.h"
#include "online/KVUserLoginUIController.h"
#include "online/KVUserLoginUIMainButtonController.h"
#include "online/KVUserLoginUIPopUpController.h"
#include "online/KVUserLoginUIWindow.h"
#include "online/protocol/CodeMail.h"
#include "platform/base/Log.h"
#include "platform/base/Unicode.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace kelvora {
namespace {

using platform::Input;
using platform::Object;
using W = LoginUIWindowType;

// Differs from the finger id of AdBot (7), so touches from the two bots never share an id.
constexpr int kFinger = 9;
constexpr const char* kObject = "AccountBot";

// The run's state lives outside the component, so the static calls can read or replace it whether
// or not a bot object exists. Default values mean no run: an empty address makes Active() false.
struct State {
  std::string address;
  std::filesystem::path outbox;
  std::string outcome = "not-reached";
  bool done = false;
};

State& S() {
  static State s;
  return s;
}

// Searches inactive objects too, so a closed panel is still found; Update asks separately whether
// it is visible.
KVUserLoginUIController* Panel() {
  Object* o = Object::FindIncludingInactive("LoginUI");
  return o ? o->GetComponent<KVUserLoginUIController>() : nullptr;
}

}  // namespace

// The state is replaced before the early return, so a second call gives an existing bot object the
// new address and outbox without adding another component.
void AccountBot::Enable(std::string address, std::filesystem::path outbox) {
  S() = State{};
  S().address = std::move(address);
  S().outbox = std::move(outbox);
  GateBot::SetPlan(GateBot::Plan::Pass);
  if (!platform::Engine::Exists() || Object::Find(kObject)) return;
  Object& o = platform::Engine::Current().activeScene().CreateObject(kObject);
  Object::DontDestroyOnLoad(&o);
  o.AddComponent<AccountBot>();
}

std::string AccountBot::Outcome() { return S().outcome; }
bool AccountBot::Active() { return !S().address.empty(); }

void AccountBot::Reset() { S() = State{}; }

// Picks the .eml file whose name contains the address and starts with the highest number. A
// missing or empty folder, or no matching name, gives nullopt.
std::optional<std::string> AccountBot::NewestCode(const std::filesystem::path& outbox, const std::string& address) {
  std::filesystem::path newest;
  long long newestSeq = -1;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(outbox, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".eml" || name.find(address) == std::string::npos) continue;
    // atoll reads only the leading digits: "12-name.eml" gives 12 and beats "9-name.eml", which
    // would win in a text comparison. A name without leading digits counts as 0, still above the
    // initial -1.
    const long long seq = std::atoll(name.c_str());
    if (seq > newestSeq) newestSeq = seq, newest = entry.path();
  }
  if (newestSeq < 0) return std::nullopt;
  std::ifstream in(newest);
  std::stringstream text;
  text << in.rdbuf();
  return protocol::CodeInMail(text.str());
}

// Queues a press and a release at the object's centre as it is now; nothing is sent until Update
// plays the steps. An object that is not found, or has no RectTransform, queues nothing.
void AccountBot::Tap(const std::string& name) {
  Object* o = Object::Find(name);
  auto* rt = o ? o->GetComponent<platform::RectTransform>() : nullptr;
  if (!rt) {
    platform::Log::Warning("AccountBot: \"" + name + "\" is not on screen");
    return;
  }
  const platform::Vector2 at = rt->screenRect().center();
  steps_.push_back({Step::Kind::Down, at});
  steps_.push_back({Step::Kind::Up, at});
}

void AccountBot::Type(const std::string& text) {
  // One character a frame, as keys are pressed.
  std::size_t i = 0;
  while (i < text.size()) {
    // Takes the UTF-8 continuation bytes (10xxxxxx) along with their lead byte, so a character is
    // never split between two events: "é" is two bytes but one step, "ab" is two steps.
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    steps_.push_back({Step::Kind::Text, {}, text.substr(i, n)});
    i += n;
  }
}

void AccountBot::Key(int key) {
  steps_.push_back({Step::Kind::KeyDown, {}, {}, key});
  steps_.push_back({Step::Kind::KeyUp, {}, {}, key});
}

// Ends the attempt. Once done is set, Act only closes what is open, so the outcome is settled
// before the closing taps are played.
void AccountBot::Finish(std::string outcome) {
  S().outcome = std::move(outcome);
  S().done = true;
  // Later gates are the child's: the gate bot backs out of them again.
  GateBot::SetPlan(GateBot::Plan::Back);
  platform::Log::Info("AccountBot: account " + S().outcome);
}

// Plays at most one queued step a frame, so a press and its release fall in different frames. Act
// is called only with the queue empty and the panel visible for Pausa seconds, so each decision is
// made after the previous one's input has been sent.
void AccountBot::Update() {
  if (!steps_.empty()) {
    const Step s = steps_.front();
    steps_.erase(steps_.begin());
    switch (s.kind) {
      case Step::Kind::Down: Input::FeedTouch(kFinger, platform::TouchPhase::Began, s.at); break;
      case Step::Kind::Up: Input::FeedTouch(kFinger, platform::TouchPhase::Ended, s.at); break;
      case Step::Kind::Text: Input::FeedText(s.text); break;
      case Step::Kind::KeyDown: Input::FeedKey(static_cast<platform::Key>(s.key), true); break;
      case Step::Kind::KeyUp: Input::FeedKey(static_cast<platform::Key>(s.key), false); break;
    }
    // The pause starts over after the last step: a tap takes two frames, then half a second of
    // game time passes at the default Pausa before the next decision.
    still_ = 0;
    return;
  }
  KVUserLoginUIController* panel = Panel();
  if (!panel || !KVUserLoginUIController::Visible()) return;
  still_ += platform::Time::DeltaTime();
  if (still_ < Pausa) return;
  still_ = 0;
  Act();
}

// Makes one decision per call and queues its input. It uses the panel unchecked, so it relies on
// Update having found it.
void AccountBot::Act() {
  KVUserLoginUIController* panel = Panel();
  KVUserLoginUIMainButtonController* button = panel->mainButtonController.Get();
  KVUserLoginUIPopUpController* popUp = panel->popUpController.Get();
  if (S().done) {
    // Linked or stopped: close what is open and leave the rest of the run to the other bots.
    if (popUp && popUp->IsShown()) {
      Tap("LoginPopUpAceptar");
    } else if (button && button->IsInteractable()) {
      Tap("LoginBotonCerrar");
    }
    return;
  }
  // A pop-up ends the attempt whatever window lies under it, so it is handled before the window's
  // own state.
  if (popUp && popUp->IsShown()) {
    const std::optional<LoginUIPopUpStrings> shown = popUp->lastPopUp();
    const bool noServer = shown == LoginUIPopUpStrings::CONNECT_SERVER_FAIL;
    // The order decides which name wins: a refused checksum is reported as such even when the
    // pop-up shown is the one for a failed connection. With no recorded pop-up the outcome is
    // plain "pop-up".
    Finish(shown == LoginUIPopUpStrings::SIGN_IN_NOT_SET_UP ? "not-set-up"
           : KVUserLoginManager::checksumRefused          ? "checksum-refused"
           : noServer                                     ? "no-server"
           : shown                                        ? std::string(Name(*shown))
                                                          : "pop-up");
    return;
  }
  // Wait while the button morphs and the window fades in.
  if (!button || !button->IsInteractable()) return;
  const W type = panel->currentWindowType;
  if (!panel->IsThisWindowActive(type)) return;
  // Stages count within one window, so a change of window starts again at 0; without this, stage 2
  // left by the mail window would make the code window do nothing.
  if (static_cast<int>(type) != window_) {
    window_ = static_cast<int>(type);
    stage_ = 0;
  }
  switch (type) {
    case W::WAITING_FIRST_CHECK: {
      // The saved link is still being checked, and this window stays as it is when the check
      // ends: wait for it, then close and open the panel again to get the window it leads to.
      const KVUserLoginManager* manager = KVUserLoginManager::Instance();
      if (stage_ == 0) {
        platform::Log::Info("AccountBot: waiting for the start-up check");
        stage_ = 1;
      }
      // Stage 2 means the panel was already closed and reopened, so that happens once per visit to
      // this window. Until the check finishes, each call ends here.
      if (stage_ == 2 || (manager && !manager->bFinishedLoginCheck)) break;
      platform::Log::Info("AccountBot: the start-up check is done; the panel is opened again");
      Tap("LoginBotonCerrar");
      MenuBot::OtraVezAcceso();
      stage_ = 2;
      break;
    }
    case W::MAIL: {
      if (stage_ == 0) {
        // Into the field, whatever it holds goes, then the address key by key.
        Tap("LoginCampoMail");
        // One backspace per code point, not per byte: a field holding "ñu" is three bytes but gets
        // two backspaces. The text is read now, before the queued tap and keys are played.
        auto* field = Object::Find("LoginCampoMail")->GetComponent<platform::InputField>();
        for (std::size_t n = platform::Unicode::CodePointCount(field ? field->text() : ""); n > 0; --n)
          Key(static_cast<int>(platform::Key::Backspace));
        Type(S().address);
        stage_ = 1;
      } else if (stage_ == 1) {
        Tap("LoginBotonPrincipal");
        stage_ = 2;
      }
      break;
    }
    case W::REGISTER: {
      // Ticking the box leaves the stage alone, so the next call looks at the toggle again and
      // presses the main button only once it is on.
      auto* toggle = Object::Find("LoginCasillaPrivacidad")->GetComponent<platform::Toggle>();
      if (toggle && !toggle->isOn()) {
        Tap("LoginCasillaPrivacidad");
      } else if (stage_ == 0) {
        Tap("LoginBotonPrincipal");
        stage_ = 1;
      }
      break;
    }
    case W::CODE: {
      // The code is typed once per visit to this window; after that the bot waits for another
      // window or a pop-up.
      if (stage_ != 0) break;
      std::optional<std::string> code = NewestCode(S().outbox, S().address);
      if (!code) {
        platform::Log::Warning("AccountBot: no code for " + S().address + " in " + S().outbox.string() + " yet");
        // The stage stays 0, so the outbox is searched again after the next pause, until the mail
        // arrives.
        return;
      }
      Tap("LoginCampoCodigo");
      Type(*code);  // the sixth digit sends it
      stage_ = 1;
      break;
    }
    case W::CONGRATULATIONS:
      // Finish also sets the gate bot back, and later calls to Act take the closing branch at the
      // top.
      Finish("linked");
      Tap("LoginBotonPrincipal");
      break;
    case W::UNLINK:
      // Linked already (an earlier run): nothing to do.
      Finish("linked");
      Tap("LoginBotonCerrar");
      break;
  }
}

}  // namespace kelvora
