// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clips loaded once per path. A path that failed stays failed (one warning, not one per play)
// until Clear.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace kelvora::platform {

class AudioClipCache {
public:
  /// The clip at `path`, decoded on first use; nullptr when it cannot be loaded.
  std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
  /// Forgets every clip (clips still held by sources stay alive) and every failure.
  void Clear() { clips_.clear(); }
  std::size_t size() const { return clips_.size(); }

private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace kelvora::platform
