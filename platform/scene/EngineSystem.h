// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A service the engine drives at fixed points of the frame (physics, animators, sound, drawing,
// the HTTP client). Systems are owned by the engine and live as long as it does.

namespace kelvora::platform {

class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  /// Start of the frame, after input was read and before any component runs.
  virtual void BeginFrame() {}
  /// Each fixed step, after every component's FixedUpdate (physics steps and reports contacts).
  virtual void FixedStep(float /*dt*/) {}
  /// After Update, timed calls and routines, before LateUpdate (animators advance here).
  virtual void AfterUpdate() {}
  /// After destruction and scene loading at the end of the frame: draw what is left.
  virtual void Draw() {}
};

}  // namespace kelvora::platform
