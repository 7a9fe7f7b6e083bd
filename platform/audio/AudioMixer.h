// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The voices that are sounding and the arithmetic that turns them into samples: each voice reads
// its clip at `pitch` times the normal speed (linear interpolation), scaled by its volume, and all
// voices add up into one stereo float buffer. While any speech voice sounds, every music voice is
// lowered by kDuckDb, ramped in over kDuckAttack and back out over kDuckRelease after the last
// speech ends, so words stand clear of the music without a click. Pure and single-threaded: the
// device backend guards it with its lock, the null backend only advances it by frame time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace kelvora::platform {

/// Names one playing sound; 0 is never a voice.
using VoiceId = std::uint64_t;

/// What kind of sound a voice is, for the mix: speech lowers the music while it sounds.
enum class AudioBus : std::uint8_t { Effects, Music, Speech };

class AudioMixer {
public:
  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 4.f;
  /// Music level while speech sounds, in dB.
  static constexpr float kDuckDb = -14.f;
  /// Seconds the music takes to go down when speech starts, and to come back after it ends.
  static constexpr float kDuckAttack = 0.04f;
  static constexpr float kDuckRelease = 0.2f;

  /// `outputRate`: samples per second per channel of the buffers passed to Mix.
  explicit AudioMixer(int outputRate = AudioClip::kSampleRate);

  /// Starts a voice at the clip's beginning; 0 for a null clip. Volume is clamped to 0..1 and
  /// pitch to kMinPitch..kMaxPitch.
  VoiceId Add(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
              AudioBus bus = AudioBus::Effects);
  /// Drops a voice; returns its clip so the caller can release it outside any lock.
  std::shared_ptr<const AudioClip> Remove(VoiceId id);
  void SetPaused(VoiceId id, bool paused);
  void SetParams(VoiceId id, float volume, float pitch, bool loop);
  /// Present and not finished (a paused voice is active).
  bool IsActive(VoiceId id) const;
  /// Seconds into the clip (not wall time: pitch 2 moves two clip seconds per second); 0 when unknown.
  double Position(VoiceId id) const;
  std::size_t voiceCount() const { return voices_.size(); }
  /// The gain a voice is heard at now: its volume, lowered while speech sounds if it is music.
  /// 0 for an unknown voice.
  float Gain(VoiceId id) const;
  /// The factor music is heard at now (1 without speech, down to kDuckDb while speech sounds).
  float MusicGain() const;

  /// Overwrites `out` (interleaved stereo, outputRate) with the sum of all unpaused voices,
  /// clipped to [-1, 1], and moves them on. Non-looping voices that reach their end finish.
  void Mix(std::span<float> out);
  /// Moves every unpaused voice on by `seconds` of real time without producing samples.
  void Advance(double seconds);

  struct Ended {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
  };
  /// Removes and returns the voices that finished since the last call.
  std::vector<Ended> TakeEnded();

  /// Adds `clip` read from frame `position` in steps of `step` clip frames per output frame into
  /// `out` (interleaved stereo), with gain moving linearly from gainStart to gainEnd over the
  /// buffer. Advances `position`; returns the output frames written (fewer than the buffer holds
  /// only when a non-looping clip ran out).
  static std::size_t Resample(std::span<const std::int16_t> clip, double& position, double step, bool loop,
                              float gainStart, float gainEnd, std::span<float> out);

private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // clip frames
    float volume = 1;
    float lastGain = -1;  // gain the previous buffer ended at; <0 before the first buffer
    float pitch = 1;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    bool paused = false;
    bool finished = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  /// Moves the music level towards its target for `seconds` of output.
  void Duck(double seconds);

  int outputRate_;
  double rateRatio_;
  float duckDb_ = 0;  // current music level, kDuckDb..0  // clip frames per output frame at pitch 1
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace kelvora::platform
