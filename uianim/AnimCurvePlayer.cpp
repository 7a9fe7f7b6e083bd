// SPDX-License-Identifier: GPL-3.0-or-later
#include "uianim/AnimCurvePlayer.h"

#include "platform/base/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Time.h"

namespace kelvora {
// Runs an animation as a routine that turns frame time into progress and hands it to the virtual
// SetValueFromProgress, where a subclass writes its property. Both play calls go through
// SetUpAndPlay, which replaces the current routine, stores direction and callback, and starts
// C_Play. Subclasses read reverseStartEnd to choose their ends and Factor to bend progress by the
// curve.
AnimCurvePlayer::AnimCurvePlayer() {
  canBeOverride = true;
  reverseStartEnd = true;
}

platform::Hook<void(const std::string&)> AnimCurvePlayer::PlayCueSound{"AnimCurvePlayer::PlayCueSound"};

void AnimCurvePlayer::PlayAnim(AnimationSOPtr forcedAnim, OnAnimEnd onEnd) {
  SetUpAndPlay(std::move(forcedAnim), false, std::move(onEnd));
}

void AnimCurvePlayer::PlayAnimReverse(AnimationSOPtr forcedAnim, OnAnimEnd onEnd) {
  SetUpAndPlay(std::move(forcedAnim), true, std::move(onEnd));
}

void AnimCurvePlayer::SetUpAndPlay(AnimationSOPtr forcedAnim, bool reversed, OnAnimEnd onEnd) {
  if (!animSO && !forcedAnim) {
    platform::Log::Error("Failed playing anim: anim is null");
    return;
  }
  // animPlaying is still false during playDelay, so a waiting play can be replaced even when
  // canBeOverride is false.
  if (!canBeOverride && animPlaying) {
    platform::Log::Info("Anim is already playing " + gameObject().name());
    return;
  }
  // The definition is kept, so a later call without one plays it again.
  if (forcedAnim) animSO = std::move(forcedAnim);
  if (highlightRoutine) StopRoutine(highlightRoutine);
  highlightRoutine = {};
  animPlaying = false;
  reverseStartEnd = reversed;
  OnAnimEndDelegate = std::move(onEnd);
  warnedTarget_ = false;
  // Direction, callback and flags must be set before this, because without a delay progress 0 is
  // applied inside the call.
  highlightRoutine = StartRoutine(C_Play(animSO));
}

void AnimCurvePlayer::CancelAnim() {
  animPlaying = false;
  if (highlightRoutine) StopRoutine(highlightRoutine);
  highlightRoutine = {};
}

void AnimCurvePlayer::StopAnim() {
  CancelAnim();
  SetValueFromProgress(1);
}

void AnimCurvePlayer::SetValueFromProgress(float) {}

void AnimCurvePlayer::SetStartValueAsCurrent() {
  platform::Log::Error("CurvePlayer: SetStartValueAsCurrent not implemente");
}

void AnimCurvePlayer::OnEnable() {
  if (playOnEnable) PlayAnim();
}

void AnimCurvePlayer::OnDisable() {
  // The engine stops this component's routines with its object.
  animPlaying = false;
  highlightRoutine = {};
}

float AnimCurvePlayer::Factor(float progress) const {
  return animSO ? animSO->animationCurve.Evaluate(progress) : progress;
}

bool AnimCurvePlayer::TargetMissing() {
  if (!warnedTarget_) platform::Log::Error("Failed playing anim: target is not set (" + gameObject().name() + ")");
  warnedTarget_ = true;
  return false;
}

void AnimCurvePlayer::PlayCues(AnimationSO& anim, float seconds) {
  for (SoundOnTimeAnim& cue : anim.soundsOnTime) {
    // A cue plays on the first frame at or past its time, and its flag keeps it from repeating
    // within the pass.
    if (cue.hasAlreadyBeenPlayed || cue.time > seconds) continue;
    cue.hasAlreadyBeenPlayed = true;
    if (cue.sound.empty()) continue;
    PlayCueSound(cue.sound);
  }
}

platform::Routine AnimCurvePlayer::C_Play(AnimationSOPtr anim) {
  if (playDelay != 0) co_await platform::WaitSeconds{playDelay};
  float p = 0;
  animPlaying = true;
  anim->ResetSoundsPlayedFlag();
  while (p <= 1) {
    SetValueFromProgress(p);
    PlayCues(*anim, p * anim->animTime);
    // With animTime 0.5 and a 0.1 s frame, progress grows by 0.2. A zero or negative animTime
    // jumps to 2, which ends the pass after one frame.
    p = anim->animTime > 0 ? p + platform::Time::DeltaTime() / anim->animTime : 2.f;
    // Looping restarts at exactly 0 and re-arms the cues, so the code after the while is not
    // reached as long as loop stays true.
    if (p > 1 && loop) {
      p = 0;
      anim->ResetSoundsPlayedFlag();
    }
    co_await platform::NextFrame{};
  }
  SetFinalState();
  // Plays the cues that fall between the last progress shown and the end of the pass.
  PlayCues(*anim, anim->animTime);
  // The play is over before the callback runs, so the callback may start the next one.
  animPlaying = false;
  // Cleared so that a play started by the callback does not stop this routine while it is still
  // running.
  highlightRoutine = {};
  // Copied because a play started by the callback reassigns OnAnimEndDelegate during the call.
  OnAnimEnd onEnd = OnAnimEndDelegate;
  if (onEnd) onEnd();
}

}  // namespace kelvora
