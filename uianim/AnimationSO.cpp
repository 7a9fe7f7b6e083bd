// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimationSO.h"

namespace kelvora {

// Builds timing definitions, with a linear curve by default or a Bezier one from two control
// points. The ease presets only move p1 and p2, so CreateBezier has to run afterwards for the
// curve to change.
AnimationSO::AnimationSO() : animationCurve(platform::AnimationCurve::Linear(0, 0, 1, 1)) {}

void AnimationSO::ResetSoundsPlayedFlag() {
  // Without this, cues played in one pass would stay silent in the next.
  for (SoundOnTimeAnim& s : soundsOnTime) s.hasAlreadyBeenPlayed = false;
}

void AnimationSO::CreateBezier() { animationCurve = platform::AnimationCurve::FromControlPoints(p1, p2); }

void AnimationSO::SetPointValuesAsEaseIn() {
  p1 = {0.5f, 0.f};
  p2 = {0.75f, 0.f};
}

void AnimationSO::SetPointValuesAsEaseOut() {
  p1 = {0.25f, 1.f};
  p2 = {0.5f, 1.f};
}

void AnimationSO::SetPointValuesAsEaseInOut() {
  p1 = {0.76f, 0.f};
  p2 = {0.24f, 1.f};
}

std::shared_ptr<AnimationSO> AnimationSO::Make(float seconds, platform::Vector2 a, platform::Vector2 b) {
  auto so = std::make_shared<AnimationSO>();
  so->animTime = seconds;
  so->p1 = a;
  so->p2 = b;
  so->CreateBezier();
  return so;
}

std::shared_ptr<AnimationSO> AnimationSO::Linear(float seconds) {
  // The constructor's curve is already linear; p1 and p2 keep their defaults and do not describe
  // it.
  auto so = std::make_shared<AnimationSO>();
  so->animTime = seconds;
  return so;
}

}  // namespace kelvora
