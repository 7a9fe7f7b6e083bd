// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One key of an AnimationCurve. Tangents are slopes (value units per second); an infinite
// tangent holds the value flat until the next key (a step).
#include <limits>

namespace kelvora::platform {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  /// Tangent value that makes the segment on that side a step.
  static constexpr float Stepped() { return std::numeric_limits<float>::infinity(); }
};

}  // namespace kelvora::platform
