// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole game played headless (--autoplay without --scene or --level): from the start-up
// scene on, every scene with a bot (SceneBots.h) is played by it; a finished level is left
// through its end screen's button; a scene without a bot is logged and left for the menu. At
// the end one JSON line tells what was played and what the saved progress became.
#include <string>

namespace kelvora::platform {
class Engine;
}

namespace kelvora {

/// Loads "company" with every scene bot enabled and starts recording the scenes entered.
void StartGameRun(platform::Engine& engine);
/// Runs after every frame; true once there is nothing left to play.
bool GameRunStep();
/// {"scenes": [...], "witches": [6 states], "points": [6], "stars": N, "frames": N, ...; with an
/// account (AccountBot) also "account": "linked" or what stopped the sign-in}
std::string GameRunJson(long long frames);
/// Stops recording (tests that run several games in one process).
void StopGameRun();

}  // namespace kelvora
