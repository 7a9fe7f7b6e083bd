// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An on/off interface piece (check boxes, choices): a click flips it, listeners hear the new
// value, its graphic (a check mark) shows only while it is on.
#include <functional>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace kelvora::platform {

class Graphic;
class ToggleGroup;

class Toggle : public Component, public PointerHandler {
public:
  using Listener = std::function<void(bool isOn)>;
  ~Toggle() override;

  bool isOn() const { return isOn_; }
  /// Sets the value; listeners hear a change (and the group switches the others off).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool ListensToPointers() const override { return interactable_; }
  bool IsInteractable() const;

  /// nullptr leaves any group.
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_.Get(); }
  /// Shown (enabled) only while on.
  void SetGraphic(Graphic* graphic);
  int AddListener(Listener l);
  void RemoveAllListeners() { listeners_.clear(); }

  void OnPointerClick(const PointerEvent& e) override;

private:
  friend class ToggleGroup;
  void Apply(bool on, bool notify);
  void RefreshGraphic();

  bool isOn_ = false;
  bool interactable_ = true;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  std::vector<Listener> listeners_;
};

}  // namespace kelvora::platform
