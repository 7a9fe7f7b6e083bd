// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound for the engine: owns the backend and the clip cache, starts the voices that audio sources
// ask for, and twice a frame (BeginFrame and AfterUpdate) pushes every source's volume, pitch and
// loop to its voices, so changes made while a sound plays are heard at once. At BeginFrame it also
// moves the null backend's clock and hands ended voices back to their sources.
#include <map>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClipCache.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  /// Stops every voice before the backend goes.
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The running engine's audio system; nullptr without an engine or when none was added.
  static AudioSystem* Find();

  AudioBackend& backend() const { return *backend_; }
  AudioClipCache& clips() { return clips_; }

  /// Scales every voice, 0..1. Default 1.
  float masterVolume() const { return master_; }
  void SetMasterVolume(float volume);
  /// Silences every voice without stopping it (positions go on).
  bool muted() const { return muted_; }
  void SetMuted(bool muted);

  /// Voices started and not yet ended or stopped.
  std::size_t voiceCount() const { return voices_.size(); }

  void BeginFrame() override;
  void AfterUpdate() override;

private:
  friend class AudioSource;
  struct Voice {
    Ref<AudioSource> source;
    float volumeScale;
    bool oneShot;
    float volume, pitch;  // as last sent to the backend
    bool loop;
  };

  VoiceId Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale, bool oneShot);
  void Stop(VoiceId id);
  void SetPaused(VoiceId id, bool paused);
  bool IsActive(VoiceId id) const;
  double Position(VoiceId id) const;
  void Sync();
  float EffectiveVolume(const AudioSource& source, float volumeScale) const;

  std::unique_ptr<AudioBackend> backend_;
  AudioClipCache clips_;
  std::map<VoiceId, Voice> voices_;
  float master_ = 1;
  bool muted_ = false;
};

}  // namespace kelvora::platform
