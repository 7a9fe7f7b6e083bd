// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing one scene of the didactic zone straight from the command line (--scene NAME): the
// start-up scene is brought up for the game manager and held back from the menu, play is marked
// as coming from the zone with the chosen exercise, and the scene loads. With --autoplay its bot
// plays; the run ends when the scene leaves, and its result is one JSON line.
#include <string>

namespace kelvora::platform {
class Engine;
}

namespace kelvora {

struct ZoneRunOptions {
  std::string scene;
  /// The exercise kind; 0 for the scene's first (1, 2, 3; the hub picks its own).
  int kind = 0;
  /// 0 easy, 1 normal, -1 the saved mode.
  int mode = -1;
};

/// "ZonaDidactica", "Didactico", "Didactico2" or "Didactico3".
bool IsZoneScene(const std::string& scene);
/// Loads "company", then the zone scene. False (with `error`) when the game manager is missing.
bool StartZoneScene(platform::Engine& engine, const ZoneRunOptions& options, float dt, std::string* error);
/// True once the scene started has been left (for the hub: once play left the zone).
bool ZoneRunLeft();
/// {"scene","kind","result","errors","frames"}; result "completed" (solved and left), "left"
/// (left unsolved) or "timeout".
std::string ZoneResultJson(long long frames);

}  // namespace kelvora
