// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LevelRun.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "app/SceneBots.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "core/NivelId.h"
#include "core/TipoMinijuego.h"
#include "gameplay/LevelManager.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {

// Starts a single level or a delivery without going through the menus, and reports how the level
// went. StartLevel and StartDelivery both go through BringUpGameManager, which loads the start-up
// scene, steps it one frame and cancels its move to the menu; only then do they set up the game
// manager and load their own scene. LevelEnded and LevelResultJson read the live managers, so they
// have to be asked while the level is still loaded.
KelvoraManager* BringUpGameManager(platform::Engine& engine, float dt, std::string* error) {
  engine.LoadSceneNow("company");
  // One frame for the start-up scene's set-up; it is never shown, so nothing is drawn (and no
  // picture of the logo is rasterized) while the run's own scene waits.
  engine.SkipNextDraw();
  engine.Step(dt);
  KelvoraManager* gm = KelvoraManager::Instance();
  if (!gm) {
    if (error) *error = "the start-up scene made no game manager";
    return nullptr;
  }
  // The start-up scene heads for the menu after a second; a run goes to its own scene instead.
  gm->CancelInvoke("cargarMenu");
  return gm;
}

bool StartLevel(platform::Engine& engine, const LevelRunOptions& o, float dt, std::string* error) {
  const std::optional<NivelId> id = NivelId::Parse(o.level, error);
  // Checked before anything is saved or loaded, so a bad id leaves the saved mode, character and
  // witch as they were.
  if (!id) return false;
  // Values outside the range, such as the default -1, leave the saved mode alone; the character
  // below works likewise with 0 to 3.
  if (o.mode == 0 || o.mode == 1) DataManager::SetModo(o.mode, false);
  if (o.character >= 0 && o.character <= 3) DataManager::SetPersonaje(o.character);
  KelvoraManager* gm = BringUpGameManager(engine, dt, error);
  if (!gm) return false;
  gm->GetPersonaje(true);
  gm->SetBruja(id->bruja, id->estado);
  DataManager::SetBrujaSeleccionada(id->bruja);
  gm->SetNivel(id->Texto());
  gm->LeerNivel(false);
  if (o.prepare) o.prepare(*gm);
  engine.LoadSceneNow("Gameplay");
  return true;
}

bool StartDelivery(platform::Engine& engine, int points, int stars, float dt, std::string* error) {
  KelvoraManager* gm = BringUpGameManager(engine, dt, error);
  if (!gm) return false;
  gm->SeleccionarBruja(DataManager::GetBrujaSeleccionada(), false);
  gm->GuardarPuntuacion(ResultadoEscena::DeNumero(points));
  gm->GuardarEstrellas(stars);
  engine.LoadSceneNow("Menu");
  return true;
}

void EnableAutoplay(platform::Engine& engine) { EnableSceneBots(engine); }

bool LevelEnded() {
  LevelManager* lm = LevelManager::Instance();
  return lm && lm->Reglas().juegoFinalizado();
}

std::string LevelResultJson(long long frames) {
  nlohmann::ordered_json j;
  KelvoraManager* gm = KelvoraManager::Instance();
  LevelManager* lm = LevelManager::Instance();
  j["level"] = gm ? gm->Nivel() : "";
  j["mode"] = gm ? gm->ModoJuegoTexto() : "";
  j["points"] = lm ? lm->Reglas().puntuacion() : 0;
  j["stars"] = lm ? lm->Reglas().estrellas() : 0;
  j["penalties"] = lm ? lm->Penalizaciones() : 0;
  std::string result = "timeout";
  if (lm && lm->Reglas().juegoFinalizado()) {
    // A loss is tested first, so it wins over a reached objective. A minigame needs no objective
    // here: once finished and not lost it counts as completed, while a normal level short of its
    // objective is "ended".
    if (lm->Perdido())
      result = "lost";
    else if (lm->minijuego() != kNivelNormal || lm->Reglas().ObjetivoAlcanzado())
      result = "completed";
    else
      result = "ended";
  }
  j["result"] = result;
  j["frames"] = frames;
  return j.dump();
}

}  // namespace kelvora
