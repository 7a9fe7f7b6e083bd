// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of interchangeable clips (the praises of one voice language) that never gives the same
// clip twice in a row. An asset: one object per set shared by every scene for the whole run, so
// the memory of the last pick outlives scene changes.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace kelvora {

class RandomClip {
public:
  /// Two or more clips; with one, that clip every time; with none, nullptr.
  std::vector<std::shared_ptr<const platform::AudioClip>> _audioClips;
  /// Index picked last; -1 before the first pick.
  int _lastSelected = -1;

  /// A uniformly drawn clip other than the one picked last.
  std::shared_ptr<const platform::AudioClip> Clip();
};

}  // namespace kelvora
