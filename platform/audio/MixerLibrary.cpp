#include "platform/audio/MixerLibrary.h"

#include <atomic>
#include <mutex>

#include "platform/base/DynamicLibrary.h"

namespace kelvora::platform {
namespace {

std::atomic<const MixerLibrary*> g_loaded{nullptr};

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string* error) {
  static std::once_flag once;
  static DynamicLibrary library;
  static MixerLibrary functions;
  static std::string failure;
  std::call_once(once, [] {
    std::string why;
    library = DynamicLibrary::Open(kSoname, &why, DynamicLibrary::Lifetime::Process);
    MixerLibrary& f = functions;
    const bool ok = library.IsOpen() && library.Resolve(f.Init, "Mix_Init", &why) &&
                    library.Resolve(f.Quit, "Mix_Quit", &why) &&
                    library.Resolve(f.OpenAudioDevice, "Mix_OpenAudioDevice", &why) &&
                    library.Resolve(f.CloseAudio, "Mix_CloseAudio", &why) &&
                    library.Resolve(f.QuerySpec, "Mix_QuerySpec", &why) &&
                    library.Resolve(f.HookMusic, "Mix_HookMusic", &why) &&
                    library.Resolve(f.LoadWAV_RW, "Mix_LoadWAV_RW", &why) &&
                    library.Resolve(f.FreeChunk, "Mix_FreeChunk", &why);
    if (ok) g_loaded.store(&functions, std::memory_order_release);
    else failure = why;
  });
  const MixerLibrary* loaded = Loaded();
  if (!loaded && error) *error = failure;
  return loaded;
}

const MixerLibrary* MixerLibrary::Loaded() { return g_loaded.load(std::memory_order_acquire); }

}  // namespace kelvora::platform
