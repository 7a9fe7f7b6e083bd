// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace kelvora::platform {
namespace {

// Frame times are floats: ten frames of 0.1 s may sum to a hair under one second of clip.
constexpr double kEndTolerance = 1e-3;  // clip frames

// NaN and infinity become silence, because std::clamp would let a NaN through into the mixed
// samples.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
// Falls back to normal speed for NaN or infinity. The lower limit keeps the step passed to
// Resample above zero.
float ClampPitch(float p) {
  return std::isfinite(p) ? std::clamp(p, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.f;
}

}  // namespace

// outputRate_ is declared before rateRatio_, so it is already raised to at least 1 when the
// division uses it. An output rate of half kSampleRate gives a ratio of 2 clip frames per output
// frame.
AudioMixer::AudioMixer(int outputRate)
    : outputRate_(std::max(outputRate, 1)),
      rateRatio_(static_cast<double>(AudioClip::kSampleRate) / outputRate_) {}

// Refuses empty clips as well as null ones, since the looping code takes fmod by the frame count
// and needs it above zero.
VoiceId AudioMixer::Add(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop, AudioBus bus) {
  if (!clip || clip->frames() == 0) return 0;
  Voice v;
  v.id = nextId_++;
  v.clip = std::move(clip);
  v.volume = ClampVolume(volume);
  v.pitch = ClampPitch(pitch);
  v.loop = loop;
  v.bus = bus;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

std::shared_ptr<const AudioClip> AudioMixer::Remove(VoiceId id) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return nullptr;
  auto clip = std::move(it->clip);
  voices_.erase(it);
  return clip;
}

// The pointer is good only until voices_ next grows or shrinks.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::SetParams(VoiceId id, float volume, float pitch, bool loop) {
  if (Voice* v = Find(id)) {
    v->volume = ClampVolume(volume);
    v->pitch = ClampPitch(pitch);
    v->loop = loop;
  }
}

bool AudioMixer::IsActive(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->finished;
}

// Converts decibels to an amplitude factor: 0 dB gives 1, and -14 dB gives 10^-0.7, about 0.2.
float AudioMixer::MusicGain() const { return std::pow(10.f, duckDb_ / 20.f); }

float AudioMixer::Gain(VoiceId id) const {
  const Voice* v = Find(id);
  if (!v) return 0.f;
  return v->bus == AudioBus::Music ? v->volume * MusicGain() : v->volume;
}

// Speech that is paused, finished or at volume 0 does not hold the music down.
void AudioMixer::Duck(double seconds) {
  const bool speech = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) {
    return v.bus == AudioBus::Speech && !v.paused && !v.finished && v.volume > 0.f;
  });
  // Linear in decibels: an even fade to the ear.
  const float target = speech ? kDuckDb : 0.f;
  // Going down runs at 14 / 0.04 = 350 dB per second and coming back at 14 / 0.2 = 70, so 0.01 s
  // of output lowers the music by 3.5 dB.
  const float rate = -kDuckDb / (speech ? kDuckAttack : kDuckRelease);  // dB per second
  const auto step = static_cast<float>(rate * seconds);
  // min and max stop the level at the target, however long the step is.
  duckDb_ = duckDb_ < target ? std::min(duckDb_ + step, target) : std::max(duckDb_ - step, target);
}

double AudioMixer::Position(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->position / AudioClip::kSampleRate : 0.0;
}

std::size_t AudioMixer::Resample(std::span<const std::int16_t> clip, double& position, double step, bool loop,
                                 float gainStart, float gainEnd, std::span<float> out) {
  const std::size_t frames = clip.size() / AudioClip::kChannels;
  const std::size_t outFrames = out.size() / 2;
  // Written as a negation so that a NaN step is refused too.
  if (frames == 0 || !(step > 0)) return 0;
  constexpr float kScale = 1.f / 32768.f;
  // The ramp stops one step short of gainEnd, which the next buffer starts from: 0 to 1 over four
  // frames gives 0, 0.25, 0.5, 0.75.
  const float gainStep = outFrames > 0 ? (gainEnd - gainStart) / static_cast<float>(outFrames) : 0.f;
  const auto total = static_cast<double>(frames);
  std::size_t n = 0;
  for (; n < outFrames; ++n) {
    if (position >= total) {
      if (!loop) break;
      position = std::fmod(position, total);
    }
    const auto i = static_cast<std::size_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(i));
    // The last frame blends into the first when looping, so the seam is smooth; otherwise it
    // blends with itself, so nothing past the clip is read.
    const std::size_t j = i + 1 < frames ? i + 1 : (loop ? 0 : i);
    const float gain = (gainStart + gainStep * static_cast<float>(n)) * kScale;
    for (std::size_t c = 0; c < 2; ++c) {
      const float a = clip[2 * i + c];
      const float b = clip[2 * j + c];
      // Adds to what earlier voices wrote. At position 2.25, samples 100 and 200 in frames 2 and 3
      // give 125 before gain.
      out[2 * n + c] += gain * (a + frac * (b - a));
    }
    position += step;
  }
  // Wraps once more so that the position kept between buffers lies inside the clip.
  if (loop && position >= total) position = std::fmod(position, total);
  return n;
}

void AudioMixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.f);
  // The music level has to move first, as the gains below are taken from it.
  Duck(static_cast<double>(out.size() / 2) / outputRate_);
  const float music = MusicGain();
  for (auto& v : voices_) {
    if (v.paused || v.finished) continue;
    const float gain = v.bus == AudioBus::Music ? v.volume * music : v.volume;
    // A first buffer starts at its full gain; later ones ramp from where the last ended, so volume
    // changes and ducking make no jump.
    const float gainStart = v.lastGain < 0 ? gain : v.lastGain;
    Resample(v.clip->samples(), v.position, v.pitch * rateRatio_, v.loop, gainStart, gain, out);
    v.lastGain = gain;
    // The voice is only marked here and stays in the list until TakeEnded, so its owner can still
    // be told.
    if (!v.loop && v.position >= static_cast<double>(v.clip->frames())) v.finished = true;
  }
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
}

void AudioMixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  Duck(seconds);
  for (auto& v : voices_) {
    if (v.paused || v.finished) continue;
    const auto total = static_cast<double>(v.clip->frames());
    v.position += seconds * AudioClip::kSampleRate * v.pitch;
    if (v.position + kEndTolerance < total) continue;
    if (v.loop) {
      // The overshoot carries into the next round: position 12.5 in a 10-frame clip becomes 2.5.
      v.position = std::fmod(v.position, total);
    } else {
      // Pinned to the end, so Position reports the clip's length until the voice is taken.
      v.position = total;
      v.finished = true;
    }
  }
}

std::vector<AudioMixer::Ended> AudioMixer::TakeEnded() {
  std::vector<Ended> ended;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->finished) {
      ended.push_back({it->id, std::move(it->clip)});
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  return ended;
}

}  // namespace kelvora::platform
