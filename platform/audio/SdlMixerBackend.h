// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio device through SDL_mixer. SDL_mixer only opens the device and calls us back: one
// music hook fills each device buffer with our own mix of every voice (AudioMixer), so pitch,
// loops and positions work the same for every sound and SDL_mixer's channels stay unused.
// The device is opened in our sample format (float stereo, 44.1 kHz) with no changes allowed, so
// SDL converts to whatever the hardware wants. The main thread and the device thread share the
// mixer under one mutex, held on the device side for the mix of a single buffer.
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace kelvora::platform {

class SdlMixerBackend : public AudioBackend {
public:
  /// Opens the default output device, loading SDL_mixer on the first call. nullptr, with the
  /// reason in `error`, when the library cannot be loaded, when no device opens, or when another
  /// SdlMixerBackend is open (SDL_mixer has one device per process).
  static std::unique_ptr<SdlMixerBackend> Open(std::string* error = nullptr);
  /// Stops the callback, then closes the device.
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  const char* name() const override { return "sdl-mixer"; }
  VoiceId Play(const VoiceStart& start) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetParams(VoiceId id, float volume, float pitch, bool loop) override;
  bool IsActive(VoiceId id) const override;
  double Position(VoiceId id) const override;
  void Advance(double /*realSeconds*/) override {}
  std::vector<VoiceId> TakeEnded() override;

  /// Output samples per second per channel.
  int outputRate() const { return rate_; }

private:
  explicit SdlMixerBackend(int rate) : rate_(rate), mixer_(rate) {}
  static void Fill(void* self, unsigned char* stream, int bytes);

  int rate_;
  mutable std::mutex mutex_;
  AudioMixer mixer_;
};

}  // namespace kelvora::platform
