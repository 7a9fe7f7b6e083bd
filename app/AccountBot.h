// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bot of --autoplay-account: signs the game in as a parent would. When the sign-in screens
// show (the menu bot presses the user button and the gate bot passes the parental gate for it),
// it types the address with key and text events, accepts the privacy policy when asked, reads
// the newest code mailed to that address from the server's outbox folder (as a parent reads the
// mail), types it, and closes the panel. One attempt a run; the outcome is "linked", the name of
// the pop-up that stopped it ("OTP_NOT_VALID", ...), "no-server" when the server could not be
// reached, or "not-reached" when the screens never showed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace kelvora {

class AccountBot : public platform::Component {
public:
  /// Sets the account for this run, lets the gate bot pass the gate, and puts the bot on a
  /// surviving object.
  static void Enable(std::string address, std::filesystem::path outbox);
  /// The outcome so far ("not-reached" until the screens show).
  static std::string Outcome();
  /// An account was given for this run.
  static bool Active();
  /// Forgets the run (tests that run several games in one process).
  static void Reset();

  /// The code in the newest mail for `address` in `outbox` (file names hold the address; the
  /// code is the first run of exactly six digits after the mail's headers).
  static std::optional<std::string> NewestCode(const std::filesystem::path& outbox, const std::string& address);

  /// Seconds of game time between two actions, as a parent's hand moves.
  float Pausa = 0.5f;

protected:
  void Update() override;

private:
  void Tap(const std::string& object);
  void Type(const std::string& text);
  void Key(int key);
  void Act();
  void Finish(std::string outcome);

  struct Step {
    enum class Kind { Down, Up, Text, KeyDown, KeyUp } kind;
    platform::Vector2 at;
    std::string text;
    int key = 0;
  };
  std::vector<Step> steps_;
  float still_ = 0;
  int stage_ = 0;  // what was last done in the current window
  int window_ = -1;
};

}  // namespace kelvora
