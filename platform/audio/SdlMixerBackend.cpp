// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>

#include <atomic>
#include <span>

#include "platform/audio/MixerLibrary.h"
#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Claims the single audio device for one backend and feeds it from our own mixer. Open takes the
// g_open flag, loads the SDL_mixer functions, starts SDL audio, opens the device and only then
// hooks Fill, undoing the finished steps when a later one fails. From then on the device thread
// pulls buffers through Fill while the program's calls change voices, both under mutex_. The
// destructor goes the other way: unhook, close, release the flag.
constexpr int kChunkFrames = 1024;  // about 23 ms: latency of a tap sound vs. callback rate
std::atomic<bool> g_open{false};

void CloseDevice(const MixerLibrary& mix) {
  mix.CloseAudio();
  mix.Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // exchange sets the flag and returns its old value in one step, so of two simultaneous calls one
  // gets through. This path leaves the flag set because it belongs to the open backend.
  if (g_open.exchange(true)) return fail("the audio device is already open");
  std::string unloaded;
  const MixerLibrary* loaded = MixerLibrary::Load(&unloaded);
  if (!loaded) {
    g_open = false;
    return fail(unloaded);
  }
  const MixerLibrary& mix = *loaded;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    g_open = false;
    return fail(SDL_GetError());
  }
  if ((mix.Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Info(std::string("Audio: Ogg decoding unavailable (") + Mix_GetError() + "); WAV only");
  if (mix.OpenAudioDevice(AudioClip::kSampleRate, AUDIO_F32SYS, AudioClip::kChannels, kChunkFrames, nullptr, 0) != 0) {
    // Copied before the shutdown calls below, which could change SDL's error text.
    std::string why = Mix_GetError();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    return fail(why);
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  mix.QuerySpec(&rate, &format, &channels);
  // The zero starting values fail this test too, should QuerySpec fill nothing in.
  if (format != AUDIO_F32SYS || channels != AudioClip::kChannels || rate <= 0) {
    CloseDevice(mix);
    g_open = false;
    return fail("the device did not accept float stereo output");
  }
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(rate));
  // The hook keeps a raw pointer. It stays valid when the unique_ptr is moved to the caller, since
  // the object itself stays put on the heap.
  mix.HookMusic(&SdlMixerBackend::Fill, backend.get());
  Log::Info("Audio: device open, " + std::to_string(rate) + " Hz stereo, driver " +
            (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
  const MixerLibrary& mix = *MixerLibrary::Loaded();  // loaded, or this backend would not exist
  mix.HookMusic(nullptr, nullptr);  // takes the device lock: no callback runs after it returns
  CloseDevice(mix);
  // Released last, so a new Open cannot start while this device is still closing.
  g_open = false;
}

void SdlMixerBackend::Fill(void* self, unsigned char* stream, int bytes) {
  auto* backend = static_cast<SdlMixerBackend*>(self);
  // The length arrives in bytes: 1024 stereo frames are 8192 bytes, so 2048 floats.
  std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
  std::lock_guard lock(backend->mutex_);
  backend->mixer_.Mix(out);
}

VoiceId SdlMixerBackend::Play(const VoiceStart& start) {
  std::lock_guard lock(mutex_);
  return mixer_.Add(start.clip, start.volume, start.pitch, start.loop, start.bus);
}

void SdlMixerBackend::Stop(VoiceId id) {
  std::shared_ptr<const AudioClip> released;  // freed after the lock, not while the device waits
  // Declared after `released` and so destroyed before it: the mutex is free by the time the clip
  // reference goes.
  std::lock_guard lock(mutex_);
  released = mixer_.Remove(id);
}

void SdlMixerBackend::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(mutex_);
  mixer_.SetPaused(id, paused);
}

void SdlMixerBackend::SetParams(VoiceId id, float volume, float pitch, bool loop) {
  std::lock_guard lock(mutex_);
  mixer_.SetParams(id, volume, pitch, loop);
}

bool SdlMixerBackend::IsActive(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return mixer_.IsActive(id);
}

double SdlMixerBackend::Position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return mixer_.Position(id);
}

std::vector<VoiceId> SdlMixerBackend::TakeEnded() {
  std::vector<AudioMixer::Ended> ended;
  {
    std::lock_guard lock(mutex_);
    ended = mixer_.TakeEnded();
  }
  // The id list is built outside the lock, so its allocation does not hold up the device thread.
  std::vector<VoiceId> ids;
  ids.reserve(ended.size());
  for (auto& e : ended) ids.push_back(e.id);
  return ids;
}

}  // namespace kelvora::platform
