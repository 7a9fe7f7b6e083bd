// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the screen awake while the game runs (children do not touch it during cut scenes).

namespace kelvora::platform {

class ScreenSleep {
public:
  /// true: the screen never dims while the game is open; false: the system decides.
  static void SetNeverSleep(bool on);
  static bool NeverSleep();
};

}  // namespace kelvora::platform
