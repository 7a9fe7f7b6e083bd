// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound cue of an animation definition: `sound` (an effect name, "" for a silent cue) plays once
// per pass when the pass has run `time` seconds.
#include <string>

namespace kelvora {

struct SoundOnTimeAnim {
  float time = 0;
  bool hasAlreadyBeenPlayed = false;
  std::string sound;
};

}  // namespace kelvora
