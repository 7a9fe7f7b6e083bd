// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parental gate as an adult gets past it, for the bots of --autoplay. The bot reads the three
// number words on the gate's plates, turns each back into its digit through the strings file in
// the current language (as a parent reading them would; it never looks at the gate's answer),
// and presses the keys with real touches. The helpers below serve a bot that wants to press the
// keys itself; the component does it all.
//
// In the whole-game run the component sits on a surviving object (Enable) and watches every
// frame: when the gate shows it waits a moment, then passes it or backs out as its plan says,
// so the run never stays stuck behind the gate. The default plan backs out (nothing behind the
// gate is the child's); a bot that means to sign in sets Plan::Pass first.
#include <optional>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class GateBot : public platform::Component {
public:
  enum class Plan {
    Back,   ///< back out with the gate's back button
    Pass,   ///< read the words and press their keys
    Leave,  ///< do nothing: another bot deals with the gate
  };
  /// What the bot does with the next gates it sees (for the whole run; default Back).
  static void SetPlan(Plan plan);
  static Plan plan();

  /// Real seconds of stillness before each tap.
  float Pausa = 0.4f;

  /// Puts the bot on a surviving object, once per run.
  static void Enable();

  // ---- What a bot can read and where it can press (screen pixels, as Input takes them) ----
  /// The gate is on screen and asking (not hidden, not fading out).
  static bool GateShowing();
  /// The digits the gate asks for, read off its words in the current language; empty when the
  /// gate is not showing or a word is not a number word of that language.
  static std::vector<int> ReadCode();
  /// The centre of the key of `digit` (0 to 9) / of the back button, when on screen.
  static std::optional<platform::Vector2> KeyPosition(int digit);
  static std::optional<platform::Vector2> BackButtonPosition();
  /// Where to tap, in order, to pass the gate now (the keys of ReadCode()); empty when it cannot.
  static std::vector<platform::Vector2> TapsToPass();

  /// Gates this bot got past / backed out of since the start of the run (counted once the gate
  /// has gone after its last tap).
  static int Passed();
  static int BackedOut();
  /// Back to the start of a run: plan Back, counts 0.
  static void Reset();

protected:
  void Update() override;

private:
  std::vector<platform::Vector2> taps_;
  double stillSince_ = -1;
  bool fingerDown_ = false;
  platform::Vector2 at_;
  bool backing_ = false;
  int attempts_ = 0;
  enum class Pending { None, Pass, Back } pending_ = Pending::None;
};

}  // namespace kelvora
