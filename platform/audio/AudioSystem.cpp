// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora::platform {

// Keeps one record per running voice, tying the backend's id to its source and to the settings
// last sent. Start adds a record; Stop, an end reported in BeginFrame, or a source found gone in
// Sync removes it. Sync compares each source's present settings with the record and sends the
// differences, which is also how master volume and mute reach voices already playing. A null
// backend is replaced at construction, since the other methods use backend_ unchecked.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) {
    Log::Error("AudioSystem: no backend given; using the null backend");
    backend_ = CreateAudioBackend(true);
  }
}

AudioSystem::~AudioSystem() {
  for (auto& [id, voice] : voices_) backend_->Stop(id);
}

AudioSystem* AudioSystem::Find() {
  return Engine::Exists() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Warning("AudioSystem: master volume is not a number; left at " + std::to_string(master_));
    return;
  }
  master_ = std::clamp(volume, 0.f, 1.f);
  Sync();
}

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  Sync();
}

// Clamps only the product, so a scale above 1 can offset a low volume: 0.5 x 3 x 0.5 gives 0.75.
float AudioSystem::EffectiveVolume(const AudioSource& source, float volumeScale) const {
  if (muted_ || source.mute()) return 0.f;
  return std::clamp(source.volume() * volumeScale * master_, 0.f, 1.f);
}

VoiceId AudioSystem::Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                           bool oneShot) {
  if (!clip) return 0;
  VoiceStart start;
  start.clip = std::move(clip);
  start.volume = EffectiveVolume(source, volumeScale);
  start.pitch = source.pitch();
  start.loop = !oneShot && source.loop();
  start.oneShot = oneShot;
  start.bus = source.bus();
  start.sourceId = source.id();
  start.objectName = source.gameObject().name();
  const VoiceId id = backend_->Play(start);
  // Stores the values just sent, so the next Sync sends nothing unless the source has changed.
  if (id != 0) voices_[id] = Voice{Ref<AudioSource>(&source), volumeScale, oneShot, start.volume, start.pitch, start.loop};
  return id;
}

void AudioSystem::Stop(VoiceId id) {
  // Erasing first makes a second Stop, or one for a voice that has already ended, do nothing.
  if (voices_.erase(id) > 0) backend_->Stop(id);
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
  if (voices_.contains(id)) backend_->SetPaused(id, paused);
}

bool AudioSystem::IsActive(VoiceId id) const { return voices_.contains(id) && backend_->IsActive(id); }

double AudioSystem::Position(VoiceId id) const { return voices_.contains(id) ? backend_->Position(id) : 0.0; }

void AudioSystem::BeginFrame() {
  backend_->Advance(Time::UnscaledDeltaTime());
  for (VoiceId id : backend_->TakeEnded()) {
    auto it = voices_.find(id);
    if (it == voices_.end()) continue;
    // The reference is copied out because erasing destroys the record, and the record goes first
    // so the source is told about a voice the system no longer holds.
    Ref<AudioSource> source = it->second.source;
    voices_.erase(it);
    if (source) source->VoiceEnded(id);
  }
  Sync();
}

void AudioSystem::AfterUpdate() { Sync(); }

void AudioSystem::Sync() {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const AudioSource* source = v.source.Get();
    if (!source) {  // its source went without stopping it
      backend_->Stop(it->first);
      it = voices_.erase(it);
      continue;
    }
    const float volume = EffectiveVolume(*source, v.volumeScale);
    const float pitch = source->pitch();
    const bool loop = !v.oneShot && source->loop();
    // Exact comparison is enough: an unchanged source yields the same values again and costs no
    // backend call.
    if (volume != v.volume || pitch != v.pitch || loop != v.loop) {
      v.volume = volume;
      v.pitch = pitch;
      v.loop = loop;
      backend_->SetParams(it->first, volume, pitch, loop);
    }
    ++it;
  }
}

}  // namespace kelvora::platform
