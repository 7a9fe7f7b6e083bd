// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/NullAudioBackend.h"

#include "platform/scene/Time.h"

namespace kelvora::platform {

// Runs an AudioMixer for its clock and gains without asking it for samples, and keeps a
// description of each voice under the same id in voices_. Calls that change a voice update both
// and append an event. Record copies the description out of voices_, so it must run after the
// entry is added or updated and before it is erased.
VoiceId NullAudioBackend::Play(const VoiceStart& start) {
  const VoiceId id = mixer_.Add(start.clip, start.volume, start.pitch, start.loop, start.bus);
  if (id == 0) return 0;
  voices_[id] = Sounding{id, start.clip->name(), start.sourceId, start.objectName, start.volume, start.pitch,
                         start.loop, start.oneShot, false, 0.0, start.volume};
  Record(AudioEvent::Kind::Play, id);
  return id;
}

void NullAudioBackend::Stop(VoiceId id) {
  if (!voices_.contains(id)) return;
  // The event needs the entry, so it is written before the voice is removed.
  Record(AudioEvent::Kind::Stop, id);
  mixer_.Remove(id);
  voices_.erase(id);
}

void NullAudioBackend::SetPaused(VoiceId id, bool paused) {
  auto it = voices_.find(id);
  // Pausing a paused voice or resuming a running one writes no event.
  if (it == voices_.end() || it->second.paused == paused) return;
  it->second.paused = paused;
  mixer_.SetPaused(id, paused);
  Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, id);
}

void NullAudioBackend::SetParams(VoiceId id, float volume, float pitch, bool loop) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  Sounding& v = it->second;
  // Repeating the present settings writes no Change event.
  if (v.volume == volume && v.pitch == pitch && v.loop == loop) return;
  v.volume = volume;
  v.pitch = pitch;
  v.loop = loop;
  mixer_.SetParams(id, volume, pitch, loop);
  Record(AudioEvent::Kind::Change, id);
}

std::vector<VoiceId> NullAudioBackend::TakeEnded() {
  std::vector<VoiceId> ids;
  for (auto& e : mixer_.TakeEnded()) {
    Record(AudioEvent::Kind::End, e.id);
    voices_.erase(e.id);
    ids.push_back(e.id);
  }
  return ids;
}

// An empty clip name matches every clip, so CountPlays with an empty name counts all plays.
std::vector<AudioEvent> NullAudioBackend::EventsOf(AudioEvent::Kind kind, std::string_view clip) const {
  std::vector<AudioEvent> out;
  for (const auto& e : events_)
    if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
  return out;
}

int NullAudioBackend::CountPlays(std::string_view clip) const {
  return static_cast<int>(EventsOf(AudioEvent::Kind::Play, clip).size());
}

// The stored position and heard gain are not kept up to date, so the copies get theirs from the
// mixer here. Paused voices are listed too.
std::vector<NullAudioBackend::Sounding> NullAudioBackend::Voices() const {
  std::vector<Sounding> out;
  for (const auto& [id, v] : voices_) {
    Sounding s = v;
    s.position = mixer_.Position(id);
    s.heard = mixer_.Gain(id);
    out.push_back(std::move(s));
  }
  return out;
}

void NullAudioBackend::Record(AudioEvent::Kind kind, VoiceId id) {
  // at throws for an id without an entry, so callers check or add it first.
  const Sounding& v = voices_.at(id);
  events_.push_back(AudioEvent{kind, Time::FrameCount(), id, v.clip, v.sourceId, v.object, v.volume, v.pitch,
                               v.loop, v.oneShot});
}

}  // namespace kelvora::platform
