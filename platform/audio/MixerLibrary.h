// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL_mixer's functions, from the library loaded at run time: only the audio device needs it, so
// headless and silent runs never load it. SDL_mixer's own header gives the types.
#include <SDL_mixer.h>

#include <string>
#include <string_view>

#include "platform/base/RuntimeLibraries.h"

namespace kelvora::platform {

struct MixerLibrary {
  static constexpr std::string_view kSoname = RuntimeLibrarySoname(RuntimeLibrary::SdlMixer);

  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_HookMusic) HookMusic = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;

  /// Loads the library on the first call (thread-safe; it then stays for the process's life).
  /// nullptr, with the reason in `error`, when it cannot be loaded; later calls say the same.
  static const MixerLibrary* Load(std::string* error = nullptr);
  /// The functions when an earlier Load succeeded, else nullptr. Never loads anything.
  static const MixerLibrary* Loaded();
};

}  // namespace kelvora::platform
