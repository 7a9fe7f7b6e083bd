// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which clock an Animator follows.

namespace kelvora::platform {

enum class AnimatorUpdateMode {
  Scaled,    ///< game time: stops while the time scale is 0 (a paused game)
  Unscaled,  ///< real time: menus that animate while the game is paused
};

}  // namespace kelvora::platform
