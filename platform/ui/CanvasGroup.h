// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings for an interface piece and everything below it: an alpha that multiplies theirs,
// whether they take input (interactable) and whether they stop pointers (blocksRaycasts).
#include "platform/scene/Component.h"

namespace kelvora::platform {

class CanvasGroup : public Component {
public:
  float alpha() const { return alpha_; }
  /// Clamped to 0..1.
  void SetAlpha(float a);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  /// Groups above this one do not apply below it.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  /// The product of the enabled groups' alphas from `object` up.
  static float AlphaFor(const Object& object);
  /// False when an enabled group from `object` up is not interactable.
  static bool AllowsInteraction(const Object& object);
  /// False when an enabled group from `object` up does not block pointers.
  static bool AllowsRaycasts(const Object& object);

private:
  float alpha_ = 1.f;
  bool interactable_ = true, blocksRaycasts_ = true, ignoreParentGroups_ = false;
};

}  // namespace kelvora::platform
