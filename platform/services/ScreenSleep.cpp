// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/ScreenSleep.h"

#include <SDL.h>

namespace kelvora::platform {
namespace {
bool g_neverSleep = false;
}

void ScreenSleep::SetNeverSleep(bool on) {
  g_neverSleep = on;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // applied by the window when it opens
  if (on) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

bool ScreenSleep::NeverSleep() { return g_neverSleep; }

}  // namespace kelvora::platform
