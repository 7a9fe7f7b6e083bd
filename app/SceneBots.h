// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bots of --autoplay, one per scene name: each plays its scene the way a child would, by
// touches only. A scene with no bot is left alone (the whole-game run logs it and moves on).
#include <functional>
#include <string>
#include <vector>

namespace kelvora::platform {
class Engine;
class Scene;
}  // namespace kelvora::platform

namespace kelvora {

/// Puts a bot into a scene that has just loaded.
using SceneBotAttach = std::function<void(platform::Scene&)>;

/// Every scene bot of the game, registered once at start-up (see SceneBots.cpp).
void RegisterSceneBots();
/// Adds (or replaces) the bot for `scene`.
void RegisterSceneBot(const std::string& scene, SceneBotAttach attach);
bool HasSceneBot(const std::string& scene);
/// The scene names that have a bot, sorted.
std::vector<std::string> SceneBotNames();
/// From now on every scene that loads gets its bot; the scene active now gets one too.
void EnableSceneBots(platform::Engine& engine);

}  // namespace kelvora
