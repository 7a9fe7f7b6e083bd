// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioClipCache.h"

namespace kelvora::platform {

// Looks clips up by normalized path, so a/./b.wav and a/b.wav share one entry; whatever
// AudioClip::Load returns, null included, is stored.
std::shared_ptr<const AudioClip> AudioClipCache::Load(const std::filesystem::path& path) {
  std::string key = path.lexically_normal().generic_string();
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto clip = AudioClip::Load(path);
  clips_.emplace(std::move(key), clip);
  return clip;
}

}  // namespace kelvora::platform
