// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GateBot.h"

#include <array>
#include <functional>
#include <string>

#include "language/LocalizationManager.h"
#include "online/ParentalControlButton.h"
#include "online/ParentalControlManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kelvora {
namespace {

using platform::Object;
using platform::Vector2;

// Taps its way through the parental gate, or back out of it, by feeding touches on one finger of
// its own. Update is the state machine: it lifts that finger, notices that the gate has gone and
// counts the outcome, or, after a pause, plans the taps and presses the next one. The static
// helpers work out where to press from the live gate objects. Plan and counts sit in one static
// record, while the tap queue and timing belong to the component.
constexpr int kFinger = 8;
constexpr const char* kObject = "GateBot";
constexpr const char* kBackButton = "BotonAtrasControlParental";

// The number words as a parent knows them, by value: the Spanish keys of the strings file.
constexpr std::array<const char*, 10> kNumberWords = {"cero", "uno",  "dos",   "tres",  "cuatro",
                                                      "cinco", "seis", "siete", "ocho", "nueve"};

struct State {
  GateBot::Plan plan = GateBot::Plan::Back;
  int passed = 0;
  int backedOut = 0;
};

State& S() {
  static State s;
  return s;
}

// The first active object under `root` (itself included) for which `match` holds.
Object* FindUnder(Object& root, const std::function<bool(Object&)>& match) {
  // An inactive object hides its whole subtree, so keys and buttons that are not in play are not
  // found.
  if (!root.activeInHierarchy()) return nullptr;
  if (match(root)) return &root;
  for (platform::Transform* child : root.transform().children())
    if (Object* found = FindUnder(child->gameObject(), match)) return found;
  return nullptr;
}

std::optional<Vector2> CentreOf(Object* o) {
  if (!o) return std::nullopt;
  auto* rt = o->GetComponent<platform::RectTransform>();
  if (!rt) return std::nullopt;
  return rt->screenRect().center();
}

Object* GateView() {
  ParentalControlManager* gate = ParentalControlManager::Instance();
  return gate && gate->view ? gate->view.Get() : nullptr;
}

}  // namespace

void GateBot::SetPlan(Plan plan) { S().plan = plan; }
GateBot::Plan GateBot::plan() { return S().plan; }
int GateBot::Passed() { return S().passed; }
int GateBot::BackedOut() { return S().backedOut; }
void GateBot::Reset() { S() = State{}; }

void GateBot::Enable() {
  // With an object of this name already there the call does nothing, so a second bot does not feed
  // the same finger.
  if (!platform::Engine::Exists() || Object::Find(kObject)) return;
  Object& o = platform::Engine::Current().activeScene().CreateObject(kObject);
  Object::DontDestroyOnLoad(&o);
  o.AddComponent<GateBot>();
}

bool GateBot::GateShowing() {
  Object* view = GateView();
  return ParentalControlManager::Visible && view && view->activeInHierarchy();
}

std::vector<int> GateBot::ReadCode() {
  ParentalControlManager* gate = ParentalControlManager::Instance();
  if (!GateShowing() || !gate) return {};
  std::vector<int> code;
  for (const auto& display : gate->textToPress) {
    const std::string shown = display ? display->text() : "";
    int digit = -1;
    for (int d = 0; d < static_cast<int>(kNumberWords.size()); ++d) {
      if (LocalizationManager::Localize(kNumberWords[static_cast<std::size_t>(d)], "") != shown) continue;
      // The search goes on after a match, because a word shared by two digits in this language
      // would make the code ambiguous; one unclear plate empties the whole code rather than
      // leaving it short.
      if (digit >= 0) {
        platform::Log::Warning("GateBot: \"" + shown + "\" names more than one number in \"" +
                               LocalizationManager::Language() + "\"");
        return {};
      }
      digit = d;
    }
    if (digit < 0) {
      platform::Log::Warning("GateBot: \"" + shown + "\" is not a number word in \"" + LocalizationManager::Language() +
                             "\"");
      return {};
    }
    code.push_back(digit);
  }
  return code;
}

std::optional<Vector2> GateBot::KeyPosition(int digit) {
  Object* view = GateView();
  if (!view || !GateShowing()) return std::nullopt;
  return CentreOf(FindUnder(*view, [digit](Object& o) {
    auto* key = o.GetComponent<ParentalControlButton>();
    return key && key->number == digit;
  }));
}

std::optional<Vector2> GateBot::BackButtonPosition() {
  Object* view = GateView();
  if (!view || !GateShowing()) return std::nullopt;
  return CentreOf(FindUnder(*view, [](Object& o) { return o.name() == kBackButton; }));
}

std::vector<Vector2> GateBot::TapsToPass() {
  std::vector<Vector2> taps;
  for (int digit : ReadCode()) {
    std::optional<Vector2> at = KeyPosition(digit);
    if (!at) return {};
    taps.push_back(*at);
  }
  return taps;
}

void GateBot::Update() {
  if (S().plan == Plan::Leave) return;
  const double now = platform::Time::RealtimeSinceStartup();
  // This comes before the check for the gate, so the finger is lifted even when the press itself
  // made the gate go away.
  if (fingerDown_) {
    platform::Input::FeedTouch(kFinger, platform::TouchPhase::Ended, at_);
    fingerDown_ = false;
    stillSince_ = now;
    // Only the last tap sets this. With three keys, pending_ stays None after the first two, so a
    // gate that vanishes halfway is not counted as passed.
    if (taps_.empty()) pending_ = backing_ ? Pending::Back : Pending::Pass;
    return;
  }
  if (!GateShowing()) {
    // Gone after the bot's last tap: that is what it did.
    if (pending_ == Pending::Back) {
      ++S().backedOut;
      platform::Log::Info("GateBot: backed out of the parental gate");
    } else if (pending_ == Pending::Pass) {
      ++S().passed;
      platform::Log::Info("GateBot: passed the parental gate");
    }
    pending_ = Pending::None;
    taps_.clear();
    stillSince_ = -1;
    attempts_ = 0;
    return;
  }
  // A moment to read, and for the gate to finish coming in, before each tap.
  if (stillSince_ < 0) stillSince_ = now;
  // stillSince_ is -1 until a gate is first seen and restarts at each lift, so every tap waits:
  // with Pausa at 0.4, a finger lifted at 10.0 s presses again from about 10.4 s.
  if (now - stillSince_ < Pausa) return;
  if (taps_.empty()) {
    pending_ = Pending::None;  // still asking: the last plan did not work
    // A code that did not open the gate is not typed over and over: the second time, back out.
    backing_ = S().plan == Plan::Back || attempts_ >= 1;
    // Under Plan::Pass the first plan sees attempts_ at 0 and types the code; if the gate is still
    // there after the last key, the next plan sees 1 and backs out. The count returns to 0 once
    // the gate has gone.
    ++attempts_;
    if (!backing_) {
      taps_ = TapsToPass();
      if (taps_.empty()) {
        platform::Log::Warning("GateBot: the gate's words cannot be read; backing out");
        backing_ = true;
      }
    }
    if (backing_) {
      std::optional<Vector2> back = BackButtonPosition();
      // With nothing queued, the next Update plans again without a new pause.
      if (!back) return;
      taps_.push_back(*back);
    }
  }
  at_ = taps_.front();
  taps_.erase(taps_.begin());
  platform::Input::FeedTouch(kFinger, platform::TouchPhase::Began, at_);
  fingerDown_ = true;
}

}  // namespace kelvora
