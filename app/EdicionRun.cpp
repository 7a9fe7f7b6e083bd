// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EdicionRun.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "app/LevelRun.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "core/NivelId.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {
namespace {

// Runs the witch-building scene on its own and reports how it went. StartEdicion settles the witch
// and state, loads the scene and stores the run in one static record; a scene listener marks that
// record ended when the menu loads. EdicionEnded and EdicionResultJson only read it, so
// StartEdicion has to come first.
struct Estado {
  int witch = 1, state = 2;
  bool ended = false;
  int handover = 0;
};

Estado& Run() {
  static Estado s;
  return s;
}

}  // namespace

bool StartEdicion(platform::Engine& engine, const std::string& level, float dt, std::string* error) {
  int witch = 0, state = 0;
  if (!level.empty()) {
    const std::optional<NivelId> id = NivelId::Parse(level, error);
    if (!id) return false;
    witch = id->bruja;
    state = id->estado;
    // A minigame id or a state below 2 is refused before any scene is loaded: "3-4" gives witch 3
    // in state 4, while "3-1" fails here.
    if (id->minijuego || state < 2) {
      if (error) *error = "level \"" + level + "\": witch building needs a state of 2 or more (W-S)";
      return false;
    }
  }
  KelvoraManager* gm = BringUpGameManager(engine, dt, error);
  if (!gm) return false;
  if (level.empty()) {
    witch = DataManager::GetBrujaSeleccionada();
    state = DataManager::GetEstadoBruja(witch);
  }
  gm->SetBruja(witch, state);
  Run() = {witch, state, false, 0};
  engine.OnSceneLoaded([](platform::Scene& s) {
    if (s.name() == "Menu") Run().ended = true;
  });
  engine.LoadSceneNow("Edicion");
  // Its first frame writes the handover value the menu will read.
  engine.Step(dt);
  Run().handover = gm->puntuacion().Numero();
  return true;
}

bool EdicionEnded() { return Run().ended; }

std::string EdicionResultJson(long long frames) {
  nlohmann::ordered_json j;
  j["scene"] = "Edicion";
  j["witch"] = Run().witch;
  j["state"] = Run().state;
  // Reaching the menu is not enough: with ended true but a handover of 0 the result is still
  // "timeout".
  j["result"] = Run().ended && (Run().handover == -2 || Run().handover == -3) ? "completed" : "timeout";
  j["frames"] = frames;
  return j.dump();
}

}  // namespace kelvora
