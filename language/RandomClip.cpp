// SPDX-License-Identifier: GPL-3.0-or-later
#include "language/RandomClip.h"

#include "platform/scene/Random.h"

namespace kelvora {

std::shared_ptr<const platform::AudioClip> RandomClip::Clip() {
  const int n = static_cast<int>(_audioClips.size());
  if (n == 0) return nullptr;
  int i = 0;
  if (n == 1) {
    i = 0;  // no other choice: repeating is better than falling silent
  } else {
    do {
      i = platform::Random::RangeInclusive(0, n - 1);
    } while (i == _lastSelected);
  }
  _lastSelected = i;
  return _audioClips[static_cast<std::size_t>(i)];
}

}  // namespace kelvora
