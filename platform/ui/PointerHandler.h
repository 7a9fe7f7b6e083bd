// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Interface pieces that react to pointers implement this next to Component. The UiSystem finds,
// for a pointer, the nearest object (the one hit, or a parent) with an enabled handler and calls
// every handler on it. All calls happen in the engine's BeginFrame step, after input is read.
#include "platform/math/Vector2.h"

namespace kelvora::platform {

struct PointerEvent {
  int pointerId = 0;      // finger id (the mouse is 0)
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 pressPosition;  // where it went down
  Vector2 delta;          // movement since the last event
  bool dragging = false;
};

class PointerHandler {
public:
  virtual ~PointerHandler() = default;
  /// Whether pointers do something here now (a button that is not interactable says no).
  virtual bool ListensToPointers() const { return true; }
  /// A pointer went down on this object.
  virtual void OnPointerDown(const PointerEvent&) {}
  /// The pointer that went down here was released (anywhere).
  virtual void OnPointerUp(const PointerEvent&) {}
  /// Released over the object it went down on (after OnPointerUp).
  virtual void OnPointerClick(const PointerEvent&) {}
  /// The pointer moved past the drag threshold after going down here.
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  /// This object became the selected one (a pointer went down on it), or stopped being it.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace kelvora::platform
