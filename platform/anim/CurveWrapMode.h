// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an AnimationCurve answers before its first key and after its last one.

namespace kelvora::platform {

enum class CurveWrapMode {
  Clamp,     ///< the value of the nearest end key
  Loop,      ///< the keyed range repeats
  PingPong,  ///< the keyed range repeats, every other pass backwards
};

}  // namespace kelvora::platform
