// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An animation definition shared by curve players: a timing curve over progress 0..1, the length
// of one pass and the sound cues of a pass. Curves are usually built from two Bezier control
// points (`CreateBezier`), as the authoring presets do.
#include <memory>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "uianim/SoundOnTimeAnim.h"

namespace kelvora {

class AnimationSO {
public:
  AnimationSO();

  /// Progress 0..1 to an interpolation factor (0 at 0, 1 at 1; may overshoot).
  platform::AnimationCurve animationCurve;
  /// Seconds of one pass.
  float animTime = 0.5f;
  std::vector<SoundOnTimeAnim> soundsOnTime;
  platform::Vector2 p1{0.25f, 0.1f}, p2{0.25f, 1.f};

  void ResetSoundsPlayedFlag();

  /// Replaces the curve by the cubic Bezier timing curve from (0, 0) to (1, 1) through p1 and p2.
  void CreateBezier();
  void SetPointValuesAsEaseIn();
  void SetPointValuesAsEaseOut();
  void SetPointValuesAsEaseInOut();

  /// A definition of `seconds` on the Bezier curve through p1 and p2 (scene builders).
  static std::shared_ptr<AnimationSO> Make(float seconds, platform::Vector2 p1, platform::Vector2 p2);
  static std::shared_ptr<AnimationSO> Linear(float seconds);
};

using AnimationSOPtr = std::shared_ptr<AnimationSO>;

}  // namespace kelvora
