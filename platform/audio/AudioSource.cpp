// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {
namespace {
// Turns a component's play calls into voices of the AudioSystem and keeps just their ids: main_
// for Play, with 0 for none, and oneShots_ for the overlapping sounds. The setters for volume,
// pitch, loop and mute only store values, which the system reads when it syncs. Ids leave when the
// source stops them or when the system reports an end through VoiceEnded. The system is looked up
// anew for each call, so no pointer to it can go stale.
std::atomic<std::uint64_t> g_nextSourceId{1};
}

AudioSource::AudioSource() : id_(g_nextSourceId++) {}

AudioSource::~AudioSource() {
  // Normally OnDisable has stopped everything; this covers a source that never woke.
  if (main_ != 0 || !oneShots_.empty()) StopAll(AudioSystem::Find());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again must not interrupt it.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (main_ != 0) {
    if (AudioSystem* system = AudioSystem::Find()) system->Stop(main_);
    main_ = 0;
    paused_ = false;
  }
}

void AudioSource::SetVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Warning("AudioSource: volume of '" + gameObject().name() + "' is not a number; ignored");
    return;
  }
  volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::SetPitch(float pitch) {
  if (!std::isfinite(pitch)) {
    Log::Warning("AudioSource: pitch of '" + gameObject().name() + "' is not a number; ignored");
    return;
  }
  pitch_ = std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play '" + clip_->name() + "' on inactive '" + gameObject().name() + "'");
    return;
  }
  AudioSystem* system = AudioSystem::Find();
  if (!system) return;
  // The old voice must go first: once main_ holds the new id, this source could no longer stop or
  // pause it.
  if (main_ != 0) system->Stop(main_);
  main_ = system->Start(*this, clip_, 1.f, false);
  paused_ = false;
}

void AudioSource::Stop() { StopAll(AudioSystem::Find()); }

// With a null system the ids are simply forgotten. AudioSystem::Stop does not call back
// VoiceEnded, so oneShots_ stays unchanged during the loop.
void AudioSource::StopAll(AudioSystem* system) {
  if (system) {
    if (main_ != 0) system->Stop(main_);
    for (VoiceId v : oneShots_) system->Stop(v);
  }
  main_ = 0;
  paused_ = false;
  oneShots_.clear();
}

void AudioSource::Pause() {
  AudioSystem* system = AudioSystem::Find();
  if (!system) return;
  // paused_ describes only the clip started by Play, so pausing one-shots alone leaves it false.
  if (main_ != 0) {
    system->SetPaused(main_, true);
    paused_ = true;
  }
  for (VoiceId v : oneShots_) system->SetPaused(v, true);
}

void AudioSource::UnPause() {
  AudioSystem* system = AudioSystem::Find();
  if (!system) return;
  if (main_ != 0) system->SetPaused(main_, false);
  for (VoiceId v : oneShots_) system->SetPaused(v, false);
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play '" + clip->name() + "' on inactive '" + gameObject().name() + "'");
    return;
  }
  AudioSystem* system = AudioSystem::Find();
  if (!system) return;
  if (!std::isfinite(volumeScale)) volumeScale = 1.f;
  // The scale has no upper limit here because the system clamps the product: volume 0.5 with scale
  // 2 plays at 1 under full master volume.
  const VoiceId v = system->Start(*this, std::move(clip), std::max(volumeScale, 0.f), true);
  if (v != 0) oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const {
  // paused_ is checked separately because the mixer counts a paused voice as active.
  if (main_ == 0 || paused_) return false;
  AudioSystem* system = AudioSystem::Find();
  return system && system->IsActive(main_);
}

float AudioSource::time() const {
  if (main_ == 0) return 0.f;
  AudioSystem* system = AudioSystem::Find();
  return system ? static_cast<float>(system->Position(main_)) : 0.f;
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { StopAll(AudioSystem::Find()); }

void AudioSource::VoiceEnded(VoiceId voice) {
  if (voice == main_) {
    main_ = 0;
    paused_ = false;
  }
  std::erase(oneShots_, voice);
}

}  // namespace kelvora::platform
