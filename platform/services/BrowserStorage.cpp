// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kelvora::platform {

// The page's script (app/web/pre.js) does the work: it mounted the folder and knows the database.
void BrowserStorage::Store() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module['kelvoraStore']) Module['kelvoraStore']();
  });
#endif
}

int BrowserStorage::Unstored() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({ return Module['kelvoraUnstored'] ? Module['kelvoraUnstored']() : 0; });
#else
  return 0;
#endif
}

}  // namespace kelvora::platform
