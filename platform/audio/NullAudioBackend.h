// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays nothing and writes down everything: each play, stop, pause, change and end, with the
// frame it happened in. Positions move with the frame time, so a non-looping sound stops being
// active once its clip (shortened by pitch) has run out, exactly as on the device.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace kelvora::platform {

struct AudioEvent {
  enum class Kind { Play, Stop, Pause, Resume, Change, End };
  Kind kind;
  long long frame;  // Time::FrameCount() when it happened
  VoiceId voice;
  std::string clip;
  std::uint64_t sourceId;
  std::string object;
  float volume;  // effective: source volume x one-shot scale x master volume, 0 when muted
  float pitch;
  bool loop;
  bool oneShot;
};

class NullAudioBackend : public AudioBackend {
public:
  const char* name() const override { return "null"; }
  VoiceId Play(const VoiceStart& start) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetParams(VoiceId id, float volume, float pitch, bool loop) override;
  bool IsActive(VoiceId id) const override { return mixer_.IsActive(id); }
  double Position(VoiceId id) const override { return mixer_.Position(id); }
  void Advance(double realSeconds) override { mixer_.Advance(realSeconds); }
  std::vector<VoiceId> TakeEnded() override;

  /// Every event so far, oldest first.
  const std::vector<AudioEvent>& events() const { return events_; }
  /// The events of one kind, optionally only for one clip name.
  std::vector<AudioEvent> EventsOf(AudioEvent::Kind kind, std::string_view clip = {}) const;
  int CountPlays(std::string_view clip) const;
  void ClearEvents() { events_.clear(); }

  /// A voice that is sounding now: what a listener would hear at this moment.
  struct Sounding {
    VoiceId voice;
    std::string clip;
    std::uint64_t sourceId;
    std::string object;
    float volume, pitch;
    bool loop, oneShot, paused;
    double position;  // seconds into the clip
    float heard;      // the gain it sounds at now: volume, lowered under speech for music
  };
  std::vector<Sounding> Voices() const;

private:
  void Record(AudioEvent::Kind kind, VoiceId id);

  AudioMixer mixer_;
  std::map<VoiceId, Sounding> voices_;
  std::vector<AudioEvent> events_;
};

}  // namespace kelvora::platform
