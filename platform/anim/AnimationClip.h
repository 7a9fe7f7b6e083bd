// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clip: a duration, a loop flag, keyframe tracks and timed events. Clips are assets, shared
// (std::shared_ptr<const AnimationClip>) by every animator state that plays them.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimationTrack.h"

namespace kelvora::platform {

class AnimationClip {
 public:
  /// `duration` in seconds; negative or non-finite values become 0 (logged).
  explicit AnimationClip(float duration = 1.f, bool loop = false);
  /// A shared clip, for states: AnimationClip::Make(1.f, true)->Track(...).
  static std::shared_ptr<AnimationClip> Make(float duration = 1.f, bool loop = false);

  float duration() const { return duration_; }
  bool loop() const { return loop_; }

  /// Adds a track; chainable. The curve's time is the clip's time in seconds.
  AnimationClip& Track(std::string path, AnimatedProperty property, AnimationCurve curve);
  /// Adds an event calling `operation` (no parameter) at `time` seconds; chainable.
  AnimationClip& Event(float time, std::string operation);
  /// Adds an event with its parameters; times outside 0..duration are clamped (logged).
  AnimationClip& Event(AnimationEvent event);

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }
  /// Sorted by time; events at the same time keep the order they were added in.
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  float duration_;
  bool loop_;
  std::vector<AnimationTrack> tracks_;
  std::vector<AnimationEvent> events_;
};

}  // namespace kelvora::platform
