// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame time as the game sees it. The engine advances it once per frame; everything else reads.

namespace kelvora::platform {

class Time {
public:
  /// Seconds of game time this frame: the unscaled time multiplied by the time scale.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  /// 0 pauses game time: movements, timed calls, game-second waits and physics all wait.
  static void SetTimeScale(float scale);
  /// Seconds of game time since the engine started.
  static double GameTime();
  /// Game seconds since the current scene finished loading.
  static float TimeSinceLevelLoad();
  /// Real (unscaled) seconds since the engine started.
  static double RealtimeSinceStartup();
  /// The physics step: 0.02 s of game time.
  static float FixedDeltaTime();
  static long long FrameCount();

private:
  friend class Engine;
  struct State {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double game = 0, real = 0, levelLoadGameTime = 0;
    long long frame = 0;
  };
  static State& Mutable();
};

}  // namespace kelvora::platform
