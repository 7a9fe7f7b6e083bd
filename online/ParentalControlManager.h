// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parental gate: actions meant for an adult (linking the game to an account) wait behind
// three number words ("tres", "siete", ...) that the adult must press, in order, on a keypad of
// digits. A child who cannot read number words yet is unlikely to get through. One per run: it
// survives scene loads and a later copy removes itself. While it is up (Visible) the menu takes
// no touches; it clears Visible whenever it goes away, however it goes.
#include <array>
#include <functional>
#include <string>

#include "online/ParentalControlObjective.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace kelvora::platform {
class Animator;
class Object;
class Text;
}  // namespace kelvora::platform

namespace kelvora {

class Localizator;

class ParentalControlManager : public platform::Component {
public:
  ParentalControlManager();

  static ParentalControlManager* Instance() { return s_instance.Get(); }

  /// Shows the gate for `controlObjective`; `OnControlPassed` runs once the three digits have been
  /// pressed, `OnControlCancelled` if the adult backs out. Either may be empty. With permission
  /// already given (and alwaysAskForControl off) it passes at once.
  void ActivateParentalControl(ParentalControlObjective controlObjective, std::function<void()> OnControlPassed,
                               std::function<void()> OnControlCancelled);
  /// The objective's heading in the current language; "" (with an error logged) when it has none.
  static std::string GetStringFromObjective(ParentalControlObjective controlObjective);
  /// One key press: the next digit advances the entry, any other restarts it from the first
  /// digit; a negative number, or a press after the code is complete, changes nothing.
  void PressedNumber(int number);
  /// The gate's back button: the cancel action runs and the gate goes away.
  void B_BackButton();

  // ---- Fields, in declaration order ----
  static bool created;
  /// The number words by value (keys of the strings file).
  std::array<std::string, 10> numberNames = {"cero", "uno",  "dos",   "tres",  "cuatro",
                                             "cinco", "seis", "siete", "ocho", "nueve"};
  /// The digits to press, in order; drawn from 1 to 9 at each activation.
  std::array<int, 3> correctAnswers{};
  /// How many digits have been pressed correctly so far (0 to 3).
  int currentIndex = 0;
  /// Font size of the number words as set up with the scene (read from the first one).
  float initialTextSize = 0;
  /// With this set (and alwaysAskForControl off) requests pass at once; nothing sets it in this game.
  static bool hasParentPermission;
  /// The gate is on screen (from activation until it starts to fade out).
  static bool Visible;
  /// The gate covers the screen: up, or still fading out. A touch then is the gate's, not the
  /// menu's under it, though the code is over.
  static bool OnScreen();
  /// Ask even when permission was given.
  bool alwaysAskForControl = false;
  platform::Ref<platform::Text> dynamicText;
  /// Plays "FadeIn" and "FadeOut" (and rests in "Oculto").
  platform::Ref<platform::Animator> m_animator;
  std::array<platform::Ref<platform::Text>, 3> textToPress;
  std::array<platform::Ref<Localizator>, 3> textToPressLocalizator;
  platform::Ref<Localizator> dynamicTextLocalizator;
  std::function<void()> OnControlCancelled;
  /// The overlay: shown at activation, hidden by "FadeOut" (at once where there is no animator).
  platform::Ref<platform::Object> view;

protected:
  void Awake() override;
  void Start() override;
  /// The back key backs out like the back button. In LateUpdate, after the menu has seen the
  /// gate still up, so one press of the key is not also the menu's.
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  /// Each frame from the one after activation: paints the words and finishes on the third digit.
  platform::Routine WaitForCode(std::function<void()> OnControlPassed);
  void PaintWords();
  void FindLocalizators();
  void Hide();

  static platform::Ref<ParentalControlManager> s_instance;
  bool duplicate_ = false;
  /// Counts activations: an action that opens the gate again must not see it closed behind it.
  unsigned activation_ = 0;
  platform::RoutineHandle routine_;
};

}  // namespace kelvora
