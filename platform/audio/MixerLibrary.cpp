// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/MixerLibrary.h"

#include <atomic>
#include <mutex>

#include "platform/base/DynamicLibrary.h"

namespace kelvora::platform {
namespace {

// Fills one table of SDL_mixer functions for the whole process and publishes its address here only
// once every function is resolved. Load does that work a single time, and both it and Loaded read
// the result from this pointer. Null means that loading has not succeeded so far. The release
// store pairs with the acquire load, so a thread that sees the pointer also sees the filled table.
std::atomic<const MixerLibrary*> g_loaded{nullptr};

#ifdef __EMSCRIPTEN__
// The browser build links SDL_mixer (nothing can be loaded at run time there): the loader finds
// its functions in this table.
template <class F>
DynamicLibrary::StaticSymbol Linked(const char* name, F* function) {
  return {name, reinterpret_cast<void*>(function)};
}
// Each name that Load resolves needs an entry here, spelled the same.
const DynamicLibrary::StaticSymbol kLinked[] = {
    Linked("Mix_Init", &Mix_Init),
    Linked("Mix_Quit", &Mix_Quit),
    Linked("Mix_OpenAudioDevice", &Mix_OpenAudioDevice),
    Linked("Mix_CloseAudio", &Mix_CloseAudio),
    Linked("Mix_QuerySpec", &Mix_QuerySpec),
    Linked("Mix_HookMusic", &Mix_HookMusic),
    Linked("Mix_LoadWAV_RW", &Mix_LoadWAV_RW),
    Linked("Mix_FreeChunk", &Mix_FreeChunk),
};
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string* error) {
  static std::once_flag once;
  static DynamicLibrary library;
  static MixerLibrary functions;
  static std::string failure;
  // Callers arriving during the first attempt wait for it to finish, so they can read failure
  // below without a lock. A failed attempt counts as done and is not repeated.
  std::call_once(once, [] {
    std::string why;
#ifdef __EMSCRIPTEN__
    // The table must be registered before Open looks for the library under that name.
    DynamicLibrary::AddStatic(kSoname, kLinked);
#endif
    library = DynamicLibrary::Open(kSoname, &why, DynamicLibrary::Lifetime::Process);
    MixerLibrary& f = functions;
    // The chain stops at the first function that fails, and a partly filled table is never
    // published.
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
