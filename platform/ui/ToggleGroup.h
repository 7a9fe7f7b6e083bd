// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Toggles that exclude each other: switching one on switches the others off. Unless switching
// off is allowed, clicking the one that is on keeps it on.
#include <vector>

#include "platform/scene/Component.h"

namespace kelvora::platform {

class Toggle;

class ToggleGroup : public Component {
public:
  ~ToggleGroup() override;
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  void TurnedOn(Toggle& t);

  bool allowSwitchOff_ = false;
  std::vector<Toggle*> toggles_;
};

}  // namespace kelvora::platform
