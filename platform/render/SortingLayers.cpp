// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/SortingLayers.h"

#include <string>

#include "platform/base/Log.h"

namespace kelvora::platform {

// Finds a layer by a linear, case-sensitive scan of Names, so a layer's place in that array is
// both its index and its drawing order.
int SortingLayers::IndexOf(std::string_view name) {
  for (size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == name) return static_cast<int>(i);
  return -1;
}

int SortingLayers::Resolve(std::string_view name) {
  int i = IndexOf(name);
  if (i >= 0) return i;
  Log::Warning("SortingLayers: unknown drawing layer \"" + std::string(name) +
               "\", drawing in \"Default\"");
  // Index 0 is "Default", the rearmost layer.
  return 0;
}

}  // namespace kelvora::platform
