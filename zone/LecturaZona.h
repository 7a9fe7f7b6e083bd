// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values the exercises take from the level file, the saved data and the game manager, brought
// into range with one log line when they are not (a bad file or a stale save never stops play).
#include <string>

namespace kelvora {
class KelvoraManager;
}

namespace kelvora::zona {

/// The level file's puzzle difficulty, 0 to 2 (0 without a game manager or a level).
int DificultadPuzle(const KelvoraManager* gm, const std::string& quien);
/// `valor` clamped to min..max; `que` names it in the log line.
int EnRango(int valor, int min, int max, const std::string& quien, const std::string& que);

}  // namespace kelvora::zona
