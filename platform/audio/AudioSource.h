// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound-emitting component: one clip played with Play (restartable, loopable, reported by
// isPlaying and time), plus any number of overlapping one-shot sounds. Volume, pitch, loop and
// mute may change while it plays. Everything it plays stops when its object is switched off or
// destroyed, or when the component is disabled. Needs an AudioSystem on the engine; without one
// every play is silently skipped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"

namespace kelvora::platform {

class AudioSystem;

class AudioSource : public Component {
public:
  AudioSource();
  ~AudioSource() override;

  /// The clip for Play. Changing it stops the one playing (one-shots go on).
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);
  /// 0..1 (clamped). Default 1.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback speed and tone, AudioMixer::kMinPitch..kMaxPitch (clamped). Default 1.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  /// Whether Play repeats the clip. One-shots never loop.
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  /// Silences this source; its sounds keep running.
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  /// Play each time the component becomes enabled on an active object (first time included).
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  /// What this source plays, for the mix (speech lowers music). Sounds started after the change
  /// take it. Default Effects.
  AudioBus bus() const { return bus_; }
  void SetBus(AudioBus bus) { bus_ = bus; }

  /// Plays the clip from its start (restarting it if it plays). Without a clip: nothing.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  /// Holds the clip and the one-shots where they are; UnPause resumes them.
  void Pause();
  void UnPause();
  /// Plays `clip` once over whatever else sounds, at volume x volumeScale and the source's pitch.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.f);

  /// The clip started by Play is sounding (false while paused, after it ended and for one-shots).
  bool isPlaying() const;
  /// Seconds into the clip started by Play (held while paused); 0 when none.
  float time() const;
  /// Identifies this source in the backend's records.
  std::uint64_t id() const { return id_; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class AudioSystem;
  void VoiceEnded(VoiceId voice);
  void StopAll(AudioSystem* system);

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  AudioBus bus_ = AudioBus::Effects;

  std::uint64_t id_;
  VoiceId main_ = 0;
  bool paused_ = false;
  std::vector<VoiceId> oneShots_;
};

}  // namespace kelvora::platform
