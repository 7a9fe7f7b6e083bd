// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ZoneRun.h"

#include <nlohmann/json.hpp>

#include "app/LevelRun.h"
#include "core/DataManager.h"
#include "core/KelvoraManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "zone/ZonaDidacticaBot.h"
#include "zone/ResultadoEjercicio.h"

namespace kelvora {
namespace {

// Plays one zone scene and records how it ended. StartZoneScene brings up the game manager, clears
// the last exercise result, sets up the exercise and loads the scene. A scene-loaded listener then
// notices when play leaves and copies whether the exercise was solved. ZoneRunLeft and
// ZoneResultJson read that shared state, so they describe the latest run started.
struct Estado {
  std::string escena;
  bool salio = false;
  bool resuelto = false;
  int listener = 0;
};

Estado& S() {
  static Estado s;
  return s;
}

bool EnLaZona(const std::string& escena) { return IsZoneScene(escena); }

}  // namespace

bool IsZoneScene(const std::string& scene) {
  return scene == "ZonaDidactica" || scene == "Didactico" || scene == "Didactico2" || scene == "Didactico3";
}

bool StartZoneScene(platform::Engine& engine, const ZoneRunOptions& o, float dt, std::string* error) {
  if (o.mode == 0 || o.mode == 1) DataManager::SetModo(o.mode, false);
  KelvoraManager* gm = BringUpGameManager(engine, dt, error);
  if (!gm) return false;
  // Without this, a result left by an earlier exercise could be reported as this run's.
  ResultadoEjercicio::Ultimo() = {};
  ZonaDidacticaBot::Reiniciar();
  if (o.scene == "Didactico") {
    // The random index runs from 0 to 2, both included, matching the three entries: 2, 4 or 6.
    static constexpr int kTamannos[] = {2, 4, 6};
    gm->SetZonaDidactica(true, o.kind != 0 ? o.kind : 1, kTamannos[platform::Random::RangeInclusive(0, 2)]);
  } else if (o.scene == "Didactico2") {
    gm->SetZonaDidactica(true, o.kind != 0 ? o.kind : 2, 0);
  } else if (o.scene == "Didactico3") {
    gm->SetZonaDidactica(true, o.kind != 0 ? o.kind : 3, 0);
  }
  Estado& s = S();
  // A listener from an earlier run would write to the same state; 0 means there is none.
  if (s.listener) engine.RemoveSceneLoaded(s.listener);
  // The scene name must be in place before the load below, whose own announcement then compares
  // equal and does not count as leaving.
  s = {o.scene, false, false, 0};
  s.listener = engine.OnSceneLoaded([](platform::Scene& scene) {
    Estado& e = S();
    // The first departure is final; later loads cannot change the outcome.
    if (e.salio) return;
    // The hub's run goes through an exercise and back; it is over once play leaves the zone.
    e.salio = e.escena == "ZonaDidactica" ? !EnLaZona(scene.name()) : scene.name() != e.escena;
    if (e.salio) e.resuelto = ResultadoEjercicio::Ultimo().resuelto;
  });
  engine.LoadSceneNow(o.scene);
  return true;
}

bool ZoneRunLeft() { return S().salio; }

std::string ZoneResultJson(long long frames) {
  const Estado& s = S();
  const ResultadoEjercicio& r = ResultadoEjercicio::Ultimo();
  nlohmann::ordered_json j;
  j["scene"] = s.escena;
  j["kind"] = r.tipo;
  // Leaving is tested first, so a run that never left its scene is a "timeout" even if the
  // exercise was solved.
  j["result"] = !s.salio ? "timeout" : s.resuelto ? "completed" : "left";
  j["errors"] = r.errores;
  j["frames"] = frames;
  return j.dump();
}

}  // namespace kelvora
