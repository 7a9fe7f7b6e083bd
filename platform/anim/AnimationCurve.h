// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A keyed curve: cubic Hermite segments between keys, or a unit cubic Bezier timing curve built
// from two control points. Evaluate allocates nothing, so players may call it every frame.
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/anim/CurveWrapMode.h"
#include "platform/anim/Keyframe.h"
#include "platform/math/Vector2.h"

namespace kelvora::platform {

class AnimationCurve {
 public:
  /// An empty curve; evaluates to 0 everywhere.
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time. Keys with non-finite time or value are dropped,
  /// and of keys sharing a time only the last one given is kept (both logged).
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// `value` from t0 to t1 (flat tangents).
  static AnimationCurve Constant(float t0, float t1, float value);
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1), slow at both ends (flat tangents).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// Piecewise constant: each (time, value) holds until the next one (active flags, frames).
  static AnimationCurve Steps(std::initializer_list<std::pair<float, float>> points);
  /// The unit timing curve from (0, 0) to (1, 1) with Bezier control points p1 and p2. Control
  /// x outside 0..1 is clamped (logged) so that time keeps moving forwards; y may overshoot.
  /// Before 0 it answers 0, after 1 it answers 1 (or wraps, if wrap modes are set).
  static AnimationCurve FromControlPoints(Vector2 p1, Vector2 p2);

  /// The value at time t (seconds, or progress for unit curves).
  float Evaluate(float t) const;

  /// Adds a key in time order (replacing a key at the same time); returns its index, or -1 when
  /// refused (non-finite, or a control-point curve, which has no keys).
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool isControlPointCurve() const { return bezier_; }
  Vector2 controlPoint1() const { return p1_; }
  Vector2 controlPoint2() const { return p2_; }
  /// Time of the first and last key (0 and 1 for control-point curves, 0 and 0 when empty).
  float startTime() const;
  float endTime() const;

  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

 private:
  float Wrap(float t, float start, float end) const;
  float EvaluateKeys(float t) const;
  float EvaluateBezier(float x) const;

  std::vector<Keyframe> keys_;
  bool bezier_ = false;
  Vector2 p1_{}, p2_{};
};

}  // namespace kelvora::platform
