// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/SdlMixerBackend.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/base/Log.h"
#include "tests/platform/AudioTestClips.h"

using namespace kelvora::platform;

namespace {

// Sets SDL audio environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Waits (real time) until the voice has ended; the device thread is what moves it.
bool WaitUntilEnded(const AudioBackend& backend, VoiceId id) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (backend.IsActive(id)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The "disk" driver writes every device buffer to a file, which shows what the device was fed.
TEST(AudioSdlBackendTest, DeviceReceivesTheClipShortenedByPitch) {
  kelvora::testing::TempFolder dir;
  const auto out = dir.Path() / "device.raw";
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", out.string());
  env.Set("SDL_DISKAUDIODELAY", "2");  // ms per buffer: faster than real time

  std::string why;
  auto backend = SdlMixerBackend::Open(&why);
  ASSERT_TRUE(backend) << why;
  EXPECT_STREQ(backend->name(), "sdl-mixer");
  EXPECT_EQ(backend->outputRate(), AudioClip::kSampleRate);
  std::string second;
  EXPECT_FALSE(SdlMixerBackend::Open(&second));  // one device per process
  EXPECT_FALSE(second.empty());

  // 4410 frames of a steady 0.5 at pitch 2 must reach the device as 2205 frames of 0.5.
  auto clip = AudioClip::FromSamples("steady", std::vector<std::int16_t>(4410 * 2, 16384));
  VoiceStart start;
  start.clip = clip;
  start.pitch = 2.f;
  const VoiceId id = backend->Play(start);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitUntilEnded(*backend, id));
  EXPECT_EQ(backend->TakeEnded(), std::vector<VoiceId>{id});
  backend.reset();

  std::ifstream in(out, std::ios::binary);
  std::vector<float> samples;
  for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  ASSERT_EQ(samples.size() % 2, 0u);
  std::size_t loud = 0, other = 0;
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    if (std::abs(samples[i] - 0.5f) < 1e-6f && std::abs(samples[i + 1] - 0.5f) < 1e-6f) ++loud;
    else if (samples[i] != 0.f || samples[i + 1] != 0.f) ++other;
  }
  EXPECT_EQ(loud, 2205u);
  EXPECT_EQ(other, 0u);
}

TEST(AudioSdlBackendTest, DummyDeviceMixesPitchedLoopsAndChangesWithoutCrashing) {
  kelvora::testing::TempFolder dir;
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "dummy");
  auto backend = CreateAudioBackend(false);
  ASSERT_STREQ(backend->name(), "sdl-mixer");
  auto clip = AudioClip::Load(SineWav(dir, "Vuelo", 0.05));
  ASSERT_TRUE(clip);
  VoiceStart start;
  start.clip = clip;
  start.loop = true;
  start.pitch = 1.01f;
  const VoiceId loop = backend->Play(start);
  start.loop = false;
  const VoiceId once = backend->Play(start);
  // The main thread keeps changing the loop while the device thread mixes it.
  for (int i = 0; i < 200 && backend->IsActive(once); ++i) {
    backend->SetParams(loop, 0.5f, 1.f + static_cast<float>(i % 100) / 50.f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(WaitUntilEnded(*backend, once));
  EXPECT_TRUE(backend->IsActive(loop));
  backend->SetPaused(loop, true);
  const double held = backend->Position(loop);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(backend->Position(loop), held);
  backend->Stop(loop);
  EXPECT_FALSE(backend->IsActive(loop));

  // With the device open, files that are not WAV go to SDL_mixer's decoders; junk still fails softly.
  LogCapture log;
  const std::vector<std::byte> junk(256, std::byte{0x4f});
  EXPECT_EQ(AudioClip::FromMemory("Roto.ogg", junk), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Roto.ogg"));
}

bool MixerLoaded() {
  void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(AudioSdlBackendTest, SilentRunsNeverLoadSdlMixer) {
  if (MixerLoaded()) GTEST_SKIP() << "an earlier test of this process opened the audio device";
  LogCapture log;
  EXPECT_STREQ(CreateAudioBackend(true)->name(), "null");
  // Not a WAV: only an open device could decode it, and asking whether one is open loads nothing.
  const std::vector<std::byte> notWav(256, std::byte{0x4f});
  EXPECT_EQ(AudioClip::FromMemory("Fondo.ogg", notWav), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "only with an audio device"));
  EXPECT_FALSE(MixerLoaded());
}

TEST(AudioSdlBackendTest, NoDeviceMeansOneLogLineAndSilence) {
  ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  auto backend = CreateAudioBackend(false);
  EXPECT_STREQ(backend->name(), "null");
  EXPECT_EQ(log.Count("no audio device"), 1);
  EXPECT_STREQ(CreateAudioBackend(true)->name(), "null");
}

}  // namespace
