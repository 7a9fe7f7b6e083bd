#include "app/LevelRun.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "app/SceneBots.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "gameplay/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

bool ParseLevelId(const std::string& level, int& witch, int& state, bool& minigame, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "level \"" + level + "\" " + why;
    return false;
  };
  const auto dash = level.find('-');
  if (dash == std::string::npos) return fail("has no '-' (use W-S or W-mj)");
  const std::string w = level.substr(0, dash), s = level.substr(dash + 1);
  auto [pw, ew] = std::from_chars(w.data(), w.data() + w.size(), witch);
  if (ew != std::errc{} || pw != w.data() + w.size() || witch < 1 || witch > 6) return fail("names no witch 1 to 6");
  minigame = s == "mj";
  state = 1;
  if (minigame) return true;
  auto [ps, es] = std::from_chars(s.data(), s.data() + s.size(), state);
  if (es != std::errc{} || ps != s.data() + s.size() || state < 1 || state > 9) return fail("names no state 1 to 9");
  return true;
}

bool StartLevel(platform::Engine& engine, const LevelRunOptions& o, float dt, std::string* error) {
  int witch = 1, state = 1;
  bool minigame = false;
  if (!ParseLevelId(o.level, witch, state, minigame, error)) return false;
  if (o.mode == 0 || o.mode == 1) DataManager::SetModo(o.mode, false);
  if (o.character >= 0 && o.character <= 3) DataManager::SetPersonaje(o.character);
  engine.LoadSceneNow("company");
  engine.Step(dt);
  KelvoraManager* gm = KelvoraManager::Instance();
  if (!gm) {
    if (error) *error = "the start-up scene made no game manager";
    return false;
  }
  // The start-up scene heads for the menu after a second; a level run goes to the level instead.
  gm->CancelInvoke("cargarMenu");
  gm->GetPersonaje(true);
  gm->BrujaSeleccionada = witch;
  DataManager::SetBrujaSeleccionada(witch);
  gm->EstadoBruja = state;
  gm->Nivel = o.level;
  gm->LeerNivel(false);
  if (o.prepare) o.prepare(*gm);
  engine.LoadSceneNow("Gameplay");
  return true;
}

void EnableAutoplay(platform::Engine& engine) { EnableSceneBots(engine); }

bool LevelEnded() {
  LevelManager* lm = LevelManager::Instance();
  return lm && lm->_juegoFinalizado;
}

std::string LevelResultJson(long long frames) {
  nlohmann::ordered_json j;
  KelvoraManager* gm = KelvoraManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  j["level"] = gm ? gm->Nivel : "";
  j["mode"] = gm ? gm->ModoJuegoTexto() : "";
  j["points"] = lm ? lm->_puntuacion : 0;
  j["stars"] = lm ? lm->_estrellas : 0;
  j["penalties"] = lm ? lm->Penalizaciones() : 0;
  std::string result = "timeout";
  if (lm && lm->_juegoFinalizado) {
    if (lm->Perdido())
      result = "lost";
    else if (lm->_minijuego != 0 || lm->_puntuacion == lm->_puntuacionObjetivo - lm->_puntuacionAntes)
      result = "completed";
    else
      result = "ended";
  }
  j["result"] = result;
  j["frames"] = frames;
  return j.dump();
}

}  // namespace kelvora
