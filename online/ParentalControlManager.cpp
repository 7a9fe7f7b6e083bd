// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/ParentalControlManager.h"

#include <cmath>

#include "language/LocalizationManager.h"
#include "language/Localizator.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Palette.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"

namespace kelvora {

using platform::Log;

// Runs the number-word gate from activation to pass, cancel or disappearance. Activation draws the
// digits, shows the overlay and starts WaitForCode; key presses only move currentIndex, and the
// routine sees the finished code on a later frame and runs the pass action. The back button runs
// the cancel action instead. Both actions may open the gate again, so each path compares
// activation_ before and after its action and leaves a newly opened gate alone. Visible is static
// and shared with the keys, so a duplicate must never touch it.
platform::Ref<ParentalControlManager> ParentalControlManager::s_instance;
bool ParentalControlManager::created = false;
bool ParentalControlManager::hasParentPermission = false;
bool ParentalControlManager::Visible = false;

ParentalControlManager::ParentalControlManager() {
  DefineOperation("B_BackButton", [this] { B_BackButton(); });
}

void ParentalControlManager::Awake() {
  if (s_instance && s_instance.Get() != this) {
    // The flag makes the later callbacks of this copy return early; otherwise its OnDisable could
    // hide the real gate's state through the static Visible.
    duplicate_ = true;
    platform::Object::Destroy(&gameObject());
    return;
  }
  s_instance = this;
  platform::Object::DontDestroyOnLoad(&gameObject());
  created = true;
  hasParentPermission = false;
  Visible = false;
  // Read before PaintWords first changes the size, because the pulse is computed from this value.
  if (textToPress[0]) initialTextSize = textToPress[0]->fontSize();
}

void ParentalControlManager::Start() {
  if (duplicate_) return;
  FindLocalizators();
}

// Fills only empty references, so those set up with the scene stay. It runs again at each
// activation to pick up texts that were not there at Start.
void ParentalControlManager::FindLocalizators() {
  for (std::size_t i = 0; i < textToPress.size(); ++i)
    if (!textToPressLocalizator[i] && textToPress[i])
      textToPressLocalizator[i] = textToPress[i]->gameObject().GetComponent<Localizator>();
  if (!dynamicTextLocalizator && dynamicText)
    dynamicTextLocalizator = dynamicText->gameObject().GetComponent<Localizator>();
}

std::string ParentalControlManager::GetStringFromObjective(ParentalControlObjective controlObjective) {
  const std::string key = TextKey(controlObjective);
  if (key.empty()) {
    Log::Error("ParentalControl: No hay texto para este objetivo de control parental " +
               std::string(Name(controlObjective).empty() ? std::to_string(static_cast<int>(controlObjective))
                                                          : std::string(Name(controlObjective))));
    return "";
  }
  return LocalizationManager::Localize(key, "");
}

void ParentalControlManager::ActivateParentalControl(ParentalControlObjective controlObjective,
                                                     std::function<void()> OnControlPassed,
                                                     std::function<void()> OnControlCancelled) {
  if (duplicate_) return;
  if (!alwaysAskForControl && hasParentPermission) {
    Log::Info("Ya se ha validado el parent control. Ejecutar delegate");
    if (OnControlPassed) OnControlPassed();
    return;
  }
  // Counted only past the early return above: a request that passes at once leaves an open gate's
  // activation unchanged.
  ++activation_;
  // A gate opened again while it asks starts over with a new code and one routine.
  if (routine_) StopRoutine(routine_);
  routine_ = {};
  Visible = true;
  // Replaces the cancel action of a gate that was still asking. Its pass action went with the
  // stopped routine, so neither action of the earlier request runs.
  this->OnControlCancelled = std::move(OnControlCancelled);
  if (view) view->SetActive(true);
  if (m_animator) m_animator->Play("FadeIn");

  FindLocalizators();
  const std::string key = TextKey(controlObjective);
  const std::string heading = GetStringFromObjective(controlObjective);
  if (dynamicTextLocalizator && !key.empty()) {
    dynamicTextLocalizator->Localizar(key);
  } else if (dynamicText) {
    // No heading: also forget the last one, so a language change does not bring it back.
    if (dynamicTextLocalizator) dynamicTextLocalizator->_textoInicial.clear();
    dynamicText->SetText(heading);
  }

  for (std::size_t i = 0; i < correctAnswers.size(); ++i) {
    // Each digit is drawn on its own, so a code such as 3, 7, 3 is possible.
    correctAnswers[i] = platform::Random::RangeInclusive(1, 9);
    if (textToPressLocalizator[i])
      textToPressLocalizator[i]->Localizar(numberNames[static_cast<std::size_t>(correctAnswers[i])]);
  }
  currentIndex = 0;
  // Painted here because the routine waits a frame before its own first painting.
  PaintWords();
  routine_ = StartRoutine(WaitForCode(std::move(OnControlPassed)));
}

// For the code 3, 7, 3, pressing 3, 7, 3 takes currentIndex to 1, 2 and 3. Pressing 3, 3 takes it
// to 1 and back to 0: the wrong press is not also taken as a new first digit. The first test also
// keeps the index inside the array once the code is complete.
void ParentalControlManager::PressedNumber(int number) {
  if (currentIndex > 2) return;
  if (number < 0) return;
  // 0 is never drawn, so the 0 key is simply a wrong press.
  if (number == correctAnswers[static_cast<std::size_t>(currentIndex)]) {
    ++currentIndex;
  } else {
    currentIndex = 0;
  }
}

void ParentalControlManager::PaintWords() {
  const float t = platform::Time::TimeSinceLevelLoad();
  for (int i = 0; i < static_cast<int>(textToPress.size()); ++i) {
    platform::Text* text = textToPress[static_cast<std::size_t>(i)].Get();
    if (!text) continue;
    if (i == currentIndex) {
      text->SetColor(platform::Palette::Danger);
      // The word to press next swings by a tenth of its size: 50 moves between 45 and 55. The cast
      // drops the fraction, so 51.25 is shown as 51.
      const double size = initialTextSize * (1.0 + 0.1 * std::sin(3.0 * t));
      text->SetFontSize(static_cast<float>(static_cast<int>(size)));
    } else {
      text->SetFontSize(initialTextSize);
      text->SetColor(i < currentIndex ? platform::Palette::Good : platform::Palette::TextLight);
    }
  }
}

platform::Routine ParentalControlManager::WaitForCode(std::function<void()> OnControlPassed) {
  // Kept in the routine's frame to tell later whether the pass action started another activation.
  const unsigned activation = activation_;
  while (true) {
    co_await platform::NextFrame();
    PaintWords();
    if (currentIndex > 2) break;
  }
  // Cleared before the action runs: if the action opens the gate again, ActivateParentalControl
  // must not stop the routine it is being called from.
  routine_ = {};
  if (OnControlPassed) OnControlPassed();
  // The pass action may have opened the gate again: that gate stays.
  if (activation != activation_) co_return;
  if (m_animator) {
    m_animator->Play("FadeOut");
  } else if (view) {
    view->SetActive(false);
  }
  Visible = false;
}

void ParentalControlManager::B_BackButton() {
  // Hidden or already fading out: a second tap must not cancel twice.
  if (duplicate_ || !Visible) return;
  const unsigned activation = activation_;
  if (OnControlCancelled) {
    // Called through a copy, because an action that opens the gate again assigns the member while
    // it is still running.
    auto cancelled = OnControlCancelled;
    cancelled();
  }
  // The cancel action opened the gate again; going on would fade it out and stop its new routine.
  if (activation != activation_) return;
  if (m_animator) {
    m_animator->Play("FadeOut");
  } else if (view) {
    view->SetActive(false);
  }
  // Ends WaitForCode, so the pass action can no longer run for this activation.
  StopAllRoutines();
  routine_ = {};
  Visible = false;
}

void ParentalControlManager::LateUpdate() {
  if (duplicate_ || !Visible) return;
  if (platform::Input::BackPressed()) B_BackButton();
}

// Visible drops when the fade-out starts, but the overlay stays active until the fade is over, so
// its active state covers the rest.
bool ParentalControlManager::OnScreen() {
  if (Visible) return true;
  ParentalControlManager* gate = Instance();
  platform::Object* shown = gate ? gate->view.Get() : nullptr;
  return shown && shown->activeInHierarchy();
}

// Neither the pass nor the cancel action is called here. A second call, from OnDestroy after
// OnDisable, finds Visible false and does nothing.
void ParentalControlManager::Hide() {
  if (!Visible) return;
  Log::Info("ParentalControl: the gate went away while asking; the code is abandoned");
  Visible = false;
  routine_ = {};
  if (view) view->SetActive(false);
}

void ParentalControlManager::OnDisable() {
  if (duplicate_) return;
  Hide();
}

void ParentalControlManager::OnDestroy() {
  if (duplicate_) return;
  Hide();
  if (s_instance.Get() == this) created = false;
}

}  // namespace kelvora
