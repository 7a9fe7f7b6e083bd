// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Drawable.h"

#include <algorithm>

#include "platform/render/SortingLayers.h"

namespace kelvora::platform {
namespace {
std::vector<Drawable*>& Registry() {
  static std::vector<Drawable*> all;
  return all;
}
std::uint64_t g_nextCreation = 1;
}  // namespace

Drawable::Drawable() : creation_(g_nextCreation++) { Registry().push_back(this); }

Drawable::~Drawable() {
  auto& r = Registry();
  // Creation order is kept, so the most recently made (often the first to go) are at the end.
  auto it = std::find(r.rbegin(), r.rend(), this);
  if (it != r.rend()) r.erase(std::next(it).base());
}

void Drawable::SetSortingLayerName(std::string_view name) {
  layerIndex_ = SortingLayers::Resolve(name);
  layerName_ = std::string(SortingLayers::Names[static_cast<size_t>(layerIndex_)]);
}

const std::vector<Drawable*>& Drawable::All() { return Registry(); }

}  // namespace kelvora::platform
