// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Advances every animator once per frame, in the AfterUpdate step, with the scaled or unscaled
// frame time as each animator asks. Install one per engine before scenes load.
#include <vector>

#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace kelvora::platform {

class Animator;
class Engine;

class AnimatorSystem : public EngineSystem {
 public:
  /// The engine's animator system, added first if it has none. Call between frames.
  static AnimatorSystem& Install(Engine& engine);

  void AfterUpdate() override;
  /// Called by an animator when it wakes; it is dropped once destroyed.
  void Register(Animator& animator);
  /// Animators registered and not yet destroyed.
  int count() const;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace kelvora::platform
