// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/BuildInfo.h"

#include "kelvora-source-revision.h"

namespace kelvora::platform {

// Hands out the version and revision strings fixed at build time by macros, as views.
std::string_view BuildVersion() { return KELVORA_BUILD_VERSION; }
std::string_view BuildRevision() { return KELVORA_SOURCE_REVISION; }

}  // namespace kelvora::platform
