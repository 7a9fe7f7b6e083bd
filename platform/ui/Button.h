// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pressable interface piece: a pointer that goes down and comes up over it clicks it. Click
// listeners run in the order added; a listener may also be a named operation of a component
// (the same registry as timed calls and animation events). Down, up and begin-drag are reported
// too. Nothing reaches the listeners while the button, or a canvas group above it, is not
// interactable.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace kelvora::platform {

class Button : public Component, public PointerHandler {
public:
  using Listener = std::function<void()>;
  using PointerListener = std::function<void(const PointerEvent&)>;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// Interactable itself and under its canvas groups.
  bool IsInteractable() const;

  /// Returns an id for RemoveListener.
  int AddListener(Listener listener);
  /// Calls `operation` on `target` when clicked (a warning if it has none by then); the target
  /// may go away, then nothing is called.
  int AddOperation(Component& target, std::string operation);
  void RemoveListener(int id);
  void RemoveAllListeners();

  int AddPointerDownListener(PointerListener l);
  int AddPointerUpListener(PointerListener l);
  int AddBeginDragListener(PointerListener l);

  /// Runs the click listeners now, as a click would (ignored while not interactable).
  void Click();
  /// The pointer that went down here is still held.
  bool isPressed() const { return pressed_; }

  bool ListensToPointers() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;

private:
  struct Entry {
    int id;
    Listener fn;
  };
  struct PointerEntry {
    int id;
    int kind;  // 0 down, 1 up, 2 begin drag
    PointerListener fn;
  };
  void Notify(int kind, const PointerEvent& e);

  bool interactable_ = true;
  bool pressed_ = false;
  int nextId_ = 1;
  std::vector<Entry> listeners_;
  std::vector<PointerEntry> pointerListeners_;
};

}  // namespace kelvora::platform
