// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GameRun.h"

#include "ads/InHouseAdDisplayer.h"
#include "platform/ads/AdNetwork.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "app/AccountBot.h"
#include "app/LevelRun.h"
#include "app/SceneBots.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "menus/MenuBot.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace kelvora {
namespace {

struct Partida {
  platform::Engine* engine = nullptr;
  int listener = 0;
  std::vector<std::string> escenas;
  /// Seconds (real frames of 1/60) spent in the current scene.
  int framesEscena = 0;
  int finNivel = -1;
  bool pulsado = false;
};

Partida& P() {
  static Partida p;
  return p;
}

// Scenes that move on by themselves: nobody has to play them.
bool AvanzaSola(const std::string& escena) {
  return escena == "Carga" || escena == "company" || escena == "quickLoadScene";
}

// A scene the whole-game run cannot play: back to the forest with what that scene would hand over.
void Saltar(const std::string& escena) {
  platform::Log::Info("Autoplay: scene \"" + escena + "\" has no bot; skipped, back to the menu");
  if (KelvoraManager* gm = KelvoraManager::Instance()) {
    if (escena == "Cinematica") DataManager::SetCinematica(1);
    using R = ResultadoEscena::Regreso;
    const int bruja = gm->BrujaSeleccionada();
    gm->GuardarPuntuacion(escena == "Edicion" ? (DataManager::GetMinijuego(bruja) ? R::BrujaCompleta : R::Bosque)
                          : escena == "ZonaDidactica" || escena.rfind("Didactico", 0) == 0 ? R::Bosque
                                                                                            : R::Ninguno);
  }
  P().engine->LoadScene("Menu");
}

// The end screen's "go on" button of a finished level, tapped like a finger would.
void DejarNivel() {
  for (const auto& o : P().engine->activeScene().objects()) {
    if (o->name() != "BotonMenu" || !o->activeInHierarchy()) continue;
    platform::Camera* cam = platform::Camera::Main();
    if (!cam) return;
    const platform::Vector2 p = cam->WorldToScreen(o->transform().position());
    platform::Input::FeedTouch(7, platform::TouchPhase::Began, p);
    P().pulsado = true;
    return;
  }
}

}  // namespace

void StartGameRun(platform::Engine& engine) {
  Partida& p = P();
  p = Partida{};
  p.engine = &engine;
  MenuBot::Reiniciar();
  p.listener = engine.OnSceneLoaded([](platform::Scene& s) {
    P().escenas.push_back(s.name());
    platform::Log::Info("Autoplay: scene \"" + s.name() + "\" at frame " + std::to_string(platform::Time::FrameCount()));
    P().framesEscena = 0;
    P().finNivel = -1;
    P().pulsado = false;
    // A bot's finger still down when its scene ended is lifted, as a child's would be.
    platform::Input::Reset();
  });
  engine.LoadSceneNow(engine.HasScene("Carga") ? "Carga" : "company");
  EnableSceneBots(engine);
}

bool GameRunStep() {
  Partida& p = P();
  if (!p.engine) return true;
  ++p.framesEscena;
  const std::string& escena = p.engine->activeScene().name();
  if (p.pulsado) {
    // Lift the finger the frame after it went down.
    platform::Camera* cam = platform::Camera::Main();
    platform::Input::FeedTouch(7, platform::TouchPhase::Ended, cam ? cam->WorldToScreen({0, 0, 0}) : platform::Vector2{});
    p.pulsado = false;
  }
  if (escena == "Gameplay") {
    if (p.finNivel < 0 && LevelEnded()) p.finNivel = p.framesEscena;
    // Three seconds to see the end screen, then on to the menu.
    if (p.finNivel >= 0 && p.framesEscena - p.finNivel == 180) DejarNivel();
    if (p.finNivel >= 0 && p.framesEscena - p.finNivel > 600 && (p.framesEscena - p.finNivel) % 120 == 0) DejarNivel();
    return false;
  }
  if (escena == "Menu") return MenuBot::terminado();
  if (!HasSceneBot(escena) && !AvanzaSola(escena) && p.framesEscena == 60) Saltar(escena);
  return false;
}

std::string GameRunJson(long long frames) {
  nlohmann::ordered_json j;
  j["scenes"] = P().escenas;
  std::vector<int> estados, puntos;
  for (int n = 1; n <= 6; ++n) {
    estados.push_back(DataManager::GetEstadoBruja(n));
    puntos.push_back(DataManager::GetPuntosBruja(n));
  }
  j["witches"] = estados;
  j["points"] = puntos;
  j["stars"] = DataManager::GetEstrellas();
  j["frames"] = frames;
  j["ads"] = {{"banners", platform::AdNetwork::BannersShown()},
              {"interstitials", platform::AdNetwork::InterstitialsShown()},
              {"inhouse", InHouseAdDisplayer::Shown()}};
  if (AccountBot::Active()) j["account"] = AccountBot::Outcome();
  return j.dump();
}

void StopGameRun() {
  AccountBot::Reset();
  Partida& p = P();
  if (p.engine && p.listener && platform::Engine::Exists()) p.engine->RemoveSceneLoaded(p.listener);
  p = Partida{};
}

}  // namespace kelvora
