// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the curve players: a component beside its target that animates one property from a
// start to an end value along an animation definition's curve, forwards or backwards, once or in
// a loop, after an optional delay, calling back when a single pass ends.
//
// A play runs as a routine of this component, advanced once per frame after Update: the value
// for progress 0 is applied within the call that starts it (without a delay), then progress grows
// by frame time / animTime each frame; the frame after it passes 1 applies exactly the end value
// and calls the callback. A looping play starts again from 0 and never calls back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Hook.h"
#include "platform/scene/Component.h"
#include "uianim/AnimationSO.h"

namespace kelvora {

class AnimCurvePlayer : public platform::Component {
public:
  using OnAnimEnd = std::function<void()>;

  AnimCurvePlayer();

  // ---- Fields ----
  float playDelay = 0;
  AnimationSOPtr animSO;
  bool loop = false;
  platform::RoutineHandle highlightRoutine;
  bool animPlaying = false;
  bool playOnEnable = false;
  bool canBeOverride = true;
  /// Start and end exchanged (a backwards play). True until the first play.
  bool reverseStartEnd = true;
  OnAnimEnd OnAnimEndDelegate;

  // ---- Operations ----
  void PlayAnim(AnimationSOPtr forcedAnim = nullptr, OnAnimEnd onEnd = nullptr);
  void PlayAnimReverse(AnimationSOPtr forcedAnim = nullptr, OnAnimEnd onEnd = nullptr);
  void SetUpAndPlay(AnimationSOPtr forcedAnim, bool reversed, OnAnimEnd onEnd);
  bool IsAnimPlaying() const { return animPlaying; }
  /// Stops where it is: no end value, no callback.
  void CancelAnim();
  /// Stops and applies the end value of the current direction; no callback.
  void StopAnim();
  void SetFinalState() { SetValueFromProgress(1); }
  void SetInitialState() { SetValueFromProgress(0); }
  void TestPlay() { PlayAnim(); }

  /// Applies the value for a progress (0 start, 1 end of the current direction).
  virtual void SetValueFromProgress(float progress);
  /// Takes the target's present value as the start value.
  virtual void SetStartValueAsCurrent();

  /// Hook: where sound cues go (an effect name); the composition root sends them to the music
  /// manager's effects. Unconnected, cues are silent.
  static platform::Hook<void(const std::string& sound)> PlayCueSound;

protected:
  void OnEnable() override;
  void OnDisable() override;

  /// The interpolation factor for a progress: the definition's curve, or the progress itself.
  float Factor(float progress) const;
  /// Logs the missing target once per play; returns false.
  bool TargetMissing();

private:
  platform::Routine C_Play(AnimationSOPtr anim);
  void PlayCues(AnimationSO& anim, float seconds);

  bool warnedTarget_ = false;
};

/// s + (e - s) * f for the common value types, without clamping.
template <class T>
T CurveLerp(const T& s, const T& e, float f) {
  return s + (e - s) * f;
}

}  // namespace kelvora
