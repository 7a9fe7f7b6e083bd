// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SceneBots.h"

#include "app/AdBot.h"
#include "app/GateBot.h"

#include <map>

#include "gameplay/AutoplayBot.h"
#include "menus/ToquesBot.h"
#include "menus/CinematicaBot.h"
#include "menus/EleccionNivelBot.h"
#include "menus/MenuBot.h"
#include "zone/EdicionBot.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "zone/ZonaDidacticaBot.h"

namespace kelvora {
namespace {

// Keeps a map from scene name to the function that puts a bot into that scene, and ties it to the
// engine's scene-loaded event. EnableSceneBots fills the map, adds the listener, then treats the
// scene already active the same way. Each later load goes through Attach, which looks the scene up
// by name. The map is a function-local static, built on first use, so registration does not depend
// on start-up order.
std::map<std::string, SceneBotAttach>& Bots() {
  static std::map<std::string, SceneBotAttach> bots;
  return bots;
}

// Shared by the bots registered here: Attach looks for this name to tell that a bot is already
// present, so a new bot's object must use it too.
constexpr const char* kBotObject = "AutoplayBot";

void Attach(platform::Scene& scene) {
  auto it = Bots().find(scene.name());
  if (it == Bots().end()) {
    platform::Log::Info("Autoplay: no bot for scene \"" + scene.name() + "\"");
    return;
  }
  if (platform::Object::Find(kBotObject)) return;
  it->second(scene);
}

}  // namespace

// Assigning through operator[] lets the last registration for a name win.
void RegisterSceneBot(const std::string& scene, SceneBotAttach attach) { Bots()[scene] = std::move(attach); }

bool HasSceneBot(const std::string& scene) { return Bots().count(scene) > 0; }

// The order comes from std::map, which iterates by key.
std::vector<std::string> SceneBotNames() {
  std::vector<std::string> names;
  for (const auto& [name, attach] : Bots()) names.push_back(name);
  return names;
}

void RegisterSceneBots() {
  // One line per scene; each bot lives in its subsystem's folder.
  RegisterSceneBot("Gameplay", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<AutoplayBot>(); });
  RegisterSceneBot("Menu", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<MenuBot>(); });
  RegisterSceneBot("Cinematica", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<CinematicaBot>(); });
  RegisterSceneBot("creditos", [](platform::Scene& s) {
    // Three seconds of reading, then back.
    auto& bot = s.CreateObject(kBotObject).AddComponent<ToquesBot>();
    bot.Pausa = 3;
    bot.Tocar("BotonVolverCreditos");
  });
  RegisterSceneBot("EleccionNivel", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<EleccionNivelBot>(); });
  RegisterSceneBot("ZonaDidactica", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<ZonaDidacticaBot>(); });
  // The three exercise scenes use the same bot class as the hub.
  RegisterSceneBot("Didactico", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<ZonaDidacticaBot>(); });
  RegisterSceneBot("Didactico2", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<ZonaDidacticaBot>(); });
  RegisterSceneBot("Didactico3", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<ZonaDidacticaBot>(); });
  RegisterSceneBot("Edicion", [](platform::Scene& s) { s.CreateObject(kBotObject).AddComponent<EdicionBot>(); });
}

// The map is filled before the listener can run. This also overwrites an earlier registration
// under one of the built-in names.
void EnableSceneBots(platform::Engine& engine) {
  RegisterSceneBots();
  engine.OnSceneLoaded([](platform::Scene& scene) {
    Attach(scene);
    AdBot::Enable();
    GateBot::Enable();
  });
  // The listener acts on later loads, so these two are enabled here for the current scene.
  AdBot::Enable();
  GateBot::Enable();
  // A scene loaded just now by LoadSceneNow was announced before this listener existed.
  Attach(engine.activeScene());
}

}  // namespace kelvora
