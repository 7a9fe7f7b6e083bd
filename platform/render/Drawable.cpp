// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/Drawable.h"

#include <algorithm>

#include "platform/render/SortingLayers.h"

namespace kelvora::platform {
// The drawables in creation order. One that goes (destroyed or dormant) leaves a hole, and one
// that wakes waits aside; the list is made whole when next walked, so neither costs a search.
struct DrawableRegistry {
  std::vector<Drawable*> list;
  std::vector<Drawable*> waiting;
  std::size_t holes = 0;

  static DrawableRegistry& Get() {
    static DrawableRegistry r;
    return r;
  }
  void Leave(Drawable& d) {
    if (d.slot_ >= 0) {
      list[static_cast<std::size_t>(d.slot_)] = nullptr;
      ++holes;
      d.slot_ = -1;
    }
    if (d.queued_) {
      std::erase(waiting, &d);
      d.queued_ = false;
    }
    // Without a render system nobody walks the list: it is made whole once it is mostly holes.
    if (holes > 256 && holes * 2 > list.size()) Whole();
  }
  void Return(Drawable& d) {
    if (d.slot_ >= 0 || d.queued_) return;
    d.queued_ = true;
    waiting.push_back(&d);
  }
  const std::vector<Drawable*>& Whole() {
    if (holes == 0 && waiting.empty()) return list;
    std::erase(list, nullptr);
    auto byCreation = [](const Drawable* a, const Drawable* b) { return a->creationIndex() < b->creationIndex(); };
    std::sort(waiting.begin(), waiting.end(), byCreation);
    const auto mid = static_cast<std::ptrdiff_t>(list.size());
    list.insert(list.end(), waiting.begin(), waiting.end());
    std::inplace_merge(list.begin(), list.begin() + mid, list.end(), byCreation);
    for (Drawable* d : waiting) d->queued_ = false;
    waiting.clear();
    holes = 0;
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->slot_ = static_cast<std::ptrdiff_t>(i);
    return list;
  }
};

namespace {
std::uint64_t g_nextCreation = 1;
}  // namespace

Drawable::Drawable() : creation_(g_nextCreation++) {
  auto& r = DrawableRegistry::Get();
  slot_ = static_cast<std::ptrdiff_t>(r.list.size());
  r.list.push_back(this);
}

Drawable::~Drawable() { DrawableRegistry::Get().Leave(*this); }

void Drawable::OnDormancyChanged(bool dormant) {
  auto& r = DrawableRegistry::Get();
  if (dormant) r.Leave(*this);
  else r.Return(*this);
}

void Drawable::SetSortingLayerName(std::string_view name) {
  layerIndex_ = SortingLayers::Resolve(name);
  layerName_ = std::string(SortingLayers::Names[static_cast<size_t>(layerIndex_)]);
}

const std::vector<Drawable*>& Drawable::All() { return DrawableRegistry::Get().Whole(); }

}  // namespace kelvora::platform
