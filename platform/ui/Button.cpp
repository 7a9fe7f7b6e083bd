// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Button.h"

#include "platform/scene/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace kelvora::platform {

// Keeps click and pointer listeners in two lists and runs them while the button and its groups
// allow interaction. Both lists take ids from one counter, so RemoveListener() can search both
// with a single id. Events run over a copy of the list: a listener added meanwhile waits for the
// next event, and one removed meanwhile still runs in this one.
bool Button::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

int Button::AddListener(Listener listener) {
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

int Button::AddOperation(Component& target, std::string operation) {
  // The closure holds a Ref instead of a pointer, so a target destroyed before the click is
  // noticed.
  Ref<Component> ref(&target);
  return AddListener([ref, op = std::move(operation)] {
    if (Component* c = ref.Get()) c->CallOperation(op);
  });
}

void Button::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  std::erase_if(pointerListeners_, [id](const PointerEntry& e) { return e.id == id; });
}

void Button::RemoveAllListeners() {
  listeners_.clear();
  pointerListeners_.clear();
}

int Button::AddPointerDownListener(PointerListener l) {
  pointerListeners_.push_back({nextId_, 0, std::move(l)});
  return nextId_++;
}

int Button::AddPointerUpListener(PointerListener l) {
  pointerListeners_.push_back({nextId_, 1, std::move(l)});
  return nextId_++;
}

int Button::AddBeginDragListener(PointerListener l) {
  pointerListeners_.push_back({nextId_, 2, std::move(l)});
  return nextId_++;
}

void Button::Notify(int kind, const PointerEvent& e) {
  auto copy = pointerListeners_;  // a listener may add or remove listeners
  for (auto& l : copy)
    if (l.kind == kind && l.fn) l.fn(e);
}

void Button::Click() {
  if (!IsInteractable()) return;
  // Once the object is gone, only this Ref and the copied list, both locals, may be touched.
  // Interactability is tested once, so a listener that disables the button does not stop the rest.
  Ref<Component> self(this);
  auto copy = listeners_;
  for (auto& l : copy) {
    if (!self) return;  // a listener destroyed the button's object outright
    if (l.fn) l.fn();
  }
}

void Button::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  Notify(0, e);
}

void Button::OnPointerUp(const PointerEvent& e) {
  bool was = pressed_;
  // Cleared even when the button stopped being interactable while held, so it cannot stay pressed;
  // listeners hear of the release only after an accepted press.
  pressed_ = false;
  if (was && IsInteractable()) Notify(1, e);
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::OnBeginDrag(const PointerEvent& e) {
  if (IsInteractable()) Notify(2, e);
}

}  // namespace kelvora::platform
