// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Toggle.h"

#include "platform/scene/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace kelvora::platform {

// Keeps an on/off value in step with its graphic, its group and its listeners. The setters and
// clicks all go through Apply, which stores the value, updates the graphic, tells the group, and
// calls listeners last.
Toggle::~Toggle() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

bool Toggle::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group) {
    group->Register(*this);
    // A toggle that joins while on must announce itself, as Apply reports only changes.
    if (isOn_) group->TurnedOn(*this);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  RefreshGraphic();
}

int Toggle::AddListener(Listener l) {
  listeners_.push_back(std::move(l));
  return static_cast<int>(listeners_.size());
}

void Toggle::SetIsOn(bool on) { Apply(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Apply(on, false); }

void Toggle::Apply(bool on, bool notify) {
  // Ends repeated calls, so setting the current value again notifies nobody.
  if (on == isOn_) return;
  isOn_ = on;
  RefreshGraphic();
  // The group hears of it even when listeners are not to be notified.
  if (on)
    if (ToggleGroup* g = group_.Get()) g->TurnedOn(*this);
  if (!notify) return;
  auto copy = listeners_;
  for (auto& l : copy)
    if (l) l(on);
}

void Toggle::RefreshGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  ToggleGroup* g = group_.Get();
  // Such a group keeps its chosen toggle on when it is clicked again.
  if (isOn_ && g && !g->allowSwitchOff()) return;
  SetIsOn(!isOn_);
}

}  // namespace kelvora::platform
