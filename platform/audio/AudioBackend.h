// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where voices sound: the audio device (SdlMixerBackend) or nowhere (NullAudioBackend, which
// records every call for tests and for headless runs). Called on the main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace kelvora::platform {

/// Everything about a sound being started; volume already includes the master volume and mutes.
struct VoiceStart {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
  AudioBus bus = AudioBus::Effects;
  std::uint64_t sourceId = 0;  // the AudioSource that plays it
  std::string objectName;      // the source's object, for records and logs
};

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  /// "sdl-mixer" or "null".
  virtual const char* name() const = 0;
  /// Starts a voice; 0 when nothing could be started (no clip).
  virtual VoiceId Play(const VoiceStart& start) = 0;
  virtual void Stop(VoiceId id) = 0;
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  /// Changes a voice while it plays (effective volume, pitch, loop).
  virtual void SetParams(VoiceId id, float volume, float pitch, bool loop) = 0;
  /// Started, not stopped and not at its end yet (paused voices are active).
  virtual bool IsActive(VoiceId id) const = 0;
  /// Seconds into the clip.
  virtual double Position(VoiceId id) const = 0;
  /// Once per frame with the real seconds that passed; the device backend's clock is the device.
  virtual void Advance(double realSeconds) = 0;
  /// Voices that reached their end since the last call; they are gone from the backend.
  virtual std::vector<VoiceId> TakeEnded() = 0;
};

/// The device backend, or the null one when `headless` or when no audio device opens (logged).
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);

}  // namespace kelvora::platform
