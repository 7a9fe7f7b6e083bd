// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace kelvora::platform {

// Builds clips and keeps their events inside 0..duration in ascending time order. The constructor
// settles the duration before any event is added, since Event clamps against it; with a duration
// of 0 each event lands at 0. Track and Event return the clip itself for chaining.
AnimationClip::AnimationClip(float duration, bool loop) : duration_(duration), loop_(loop) {
  if (!std::isfinite(duration_) || duration_ < 0) {
    Log::Warning("AnimationClip: invalid duration " + std::to_string(duration) + ", using 0");
    duration_ = 0;
  }
}

std::shared_ptr<AnimationClip> AnimationClip::Make(float duration, bool loop) {
  return std::make_shared<AnimationClip>(duration, loop);
}

AnimationClip& AnimationClip::Track(std::string path, AnimatedProperty property,
                                    AnimationCurve curve) {
  tracks_.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string operation) {
  return Event(AnimationEvent{.time = time, .operation = std::move(operation)});
}

AnimationClip& AnimationClip::Event(AnimationEvent event) {
  if (event.operation.empty()) {
    Log::Warning("AnimationClip: event without an operation ignored");
    return *this;
  }
  if (!std::isfinite(event.time) || event.time < 0 || event.time > duration_) {
    // Finite times move to the nearer end, NaN and both infinities to 0: in a 2 s clip, 3 becomes
    // 2 and -1 becomes 0.
    float t = std::isfinite(event.time) ? std::clamp(event.time, 0.f, duration_) : 0.f;
    Log::Warning("AnimationClip: event \"" + event.operation + "\" at " +
                 std::to_string(event.time) + " s lies outside the clip; moved to " +
                 std::to_string(t) + " s");
    event.time = t;
  }
  // upper_bound finds the place after events with an equal time, so ties keep their order;
  // lower_bound would reverse them. The search needs the finite time ensured above.
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
  return *this;
}

}  // namespace kelvora::platform
