// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace kelvora::platform {

AnimatorSystem& AnimatorSystem::Install(Engine& engine) {
  if (auto* existing = engine.GetSystem<AnimatorSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<AnimatorSystem>());
}

void AnimatorSystem::Register(Animator& animator) { animators_.emplace_back(&animator); }

int AnimatorSystem::count() const {
  return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                        [](const Ref<Animator>& a) { return bool(a); }));
}

void AnimatorSystem::AfterUpdate() {
  float scaled = Time::DeltaTime();
  float unscaled = Time::UnscaledDeltaTime();
  bool dead = false;
  // Animators woken by an event or an active track during this loop join at the end of the
  // list and start next frame; the list is indexed afresh each time because it may grow.
  size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i].Get();
    if (!a) {
      dead = true;
      continue;
    }
    if (!a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::Unscaled ? unscaled : scaled);
  }
  if (dead) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace kelvora::platform
