// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scene/Time.h"

#include <algorithm>

namespace kelvora::platform {

// Holds the frame clock in one static, built on first use, that the getters read; SetTimeScale
// writes to it, and the engine, a friend, can reach it too.
Time::State& Time::Mutable() {
  static State state;
  return state;
}

float Time::DeltaTime() { return Mutable().delta; }
float Time::UnscaledDeltaTime() { return Mutable().unscaledDelta; }
float Time::TimeScale() { return Mutable().scale; }
// A negative scale is stored as 0, so -1 pauses game time like 0 does.
void Time::SetTimeScale(float scale) { Mutable().scale = std::max(0.f, scale); }
double Time::GameTime() { return Mutable().game; }
float Time::TimeSinceLevelLoad() {
  return static_cast<float>(Mutable().game - Mutable().levelLoadGameTime);
}
double Time::RealtimeSinceStartup() { return Mutable().real; }
float Time::FixedDeltaTime() { return 0.02f; }
long long Time::FrameCount() { return Mutable().frame; }

}  // namespace kelvora::platform
