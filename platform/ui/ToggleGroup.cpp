// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace kelvora::platform {

// Holds plain pointers to toggles it doesn't own, in the order they registered, and switches the
// others off when one comes on.
ToggleGroup::~ToggleGroup() = default;

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::Register(Toggle& t) {
  if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(toggles_, &t); }

void ToggleGroup::TurnedOn(Toggle& on) {
  // Walks a copy, so a toggle that registers or unregisters during Apply cannot invalidate the
  // loop.
  auto copy = toggles_;
  for (Toggle* t : copy)
    if (t != &on && t->isOn()) t->Apply(false, true);
}

}  // namespace kelvora::platform
