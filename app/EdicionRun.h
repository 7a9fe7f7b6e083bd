// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Witch building straight from the command line (--scene Edicion, with --level W-S or the saved
// witch and state): the start-up scene is brought up for the game manager and held back from the
// menu, then "Edicion" loads; its result is one JSON line once it has gone back to the menu.
#include <string>

namespace kelvora::platform {
class Engine;
}

namespace kelvora {

/// `level` "W-S": witch W (1..6) that has just reached state S (2 or more); empty: the saved
/// witch in her saved state. False (with `error`) for a bad level id.
bool StartEdicion(platform::Engine& engine, const std::string& level, float dt, std::string* error);
/// True once the scene has handed over to the menu.
bool EdicionEnded();
/// {"scene","witch","state","result","frames"}: the witch, the state she reached, and "completed"
/// (back in the menu with the handover value) or "timeout".
std::string EdicionResultJson(long long frames);

}  // namespace kelvora
