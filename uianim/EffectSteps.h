// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Easing functions of a progress t (normally 0..1).
namespace kelvora {

struct EffectSteps {
  /// sin(t × π / 2)
  static float EaseOut(float t);
  /// 1 − cos(t × π / 2)
  static float EaseIn(float t);
  /// t² × (3 − 2t)
  static float SmoothStep(float t);
  /// t³ × (t × (6t − 15) + 10)
  static float SmootherStep(float t);
  /// t²
  static float ParabollicStep(float t);
  /// (2 − t) × t
  static float InverseParabollicStep(float t);
};

}  // namespace kelvora
