// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing one level straight from the command line (--level, --autoplay): the start-up scene is
// brought up for the game manager and the music, held back from going to the menu, and the
// level scene loaded with the chosen level; a bot can play it and its result is one JSON line.
#include <functional>
#include <string>

namespace kelvora::platform {
class Engine;
}

namespace kelvora {

class KelvoraManager;

struct LevelRunOptions {
  /// "W-S" (witch 1..6, state 1 or more) or "W-mj" (her minigame).
  std::string level = "1-1";
  /// 0 easy, 1 normal, -1 the saved mode.
  int mode = -1;
  /// 0..3, -1 the saved character.
  int character = -1;
  /// Called with the game manager once the level is selected, before the level scene loads
  /// (tests shape the level here).
  std::function<void(KelvoraManager&)> prepare;
};

/// Loads "company" and runs its first frame for the game manager, held back from going to the
/// menu (every run of one scene starts so). Null, with `error` set, when none came up.
KelvoraManager* BringUpGameManager(platform::Engine& engine, float dt, std::string* error);
/// Loads "company", then "Gameplay" with the level. False (with `error`) for a bad level id.
bool StartLevel(platform::Engine& engine, const LevelRunOptions& options, float dt, std::string* error);
/// Loads "company", then the forest menu on the delivery of `points` and `stars` to the saved
/// witch, as when her level has just ended (the film first when it was never seen).
bool StartDelivery(platform::Engine& engine, int points, int stars, float dt, std::string* error);
/// Puts its bot into every scene loaded from now on (see SceneBots.h).
void EnableAutoplay(platform::Engine& engine);
/// True once the level in play has ended, won or lost.
bool LevelEnded();
/// {"level","mode","points","stars","penalties","result","frames"} of the level in play;
/// result is "completed" (objective reached), "ended" (end reached without it), "lost" or
/// "timeout" (still playing).
std::string LevelResultJson(long long frames);

}  // namespace kelvora
