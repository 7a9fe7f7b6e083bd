// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/base/Log.h"

namespace kelvora::platform {

// Falls back to the null backend when no device opens, so callers get a backend either way; only
// the unrequested fallback logs a warning.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
  if (headless) return std::make_unique<NullAudioBackend>();
  std::string why;
  if (auto device = SdlMixerBackend::Open(&why)) return device;
  Log::Warning("Audio: no audio device (" + why + "); the game runs silent");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace kelvora::platform
