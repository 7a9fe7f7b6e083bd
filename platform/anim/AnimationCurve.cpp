// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/math/Mathf.h"

namespace kelvora::platform {

namespace {

// Evaluates a curve over time, either from keyframes joined by cubic Hermite segments or from one
// Bezier easing between (0, 0) and (1, 1). The constructor and AddKey keep keys_ finite, sorted
// and free of duplicate times, and the searches and divisions in EvaluateKeys rely on that.
// Evaluate first brings the time into range by the wrap modes, then passes it to the evaluator
// that bezier_ selects.
bool Finite(const Keyframe& k) { return std::isfinite(k.time) && std::isfinite(k.value); }

// Slope of the straight line between two keys (for Linear).
float Slope(float t0, float v0, float t1, float v1) {
  // Equal times give slope 0 instead of a division by zero; the constructor then keeps only the
  // second of the two keys.
  return t1 == t0 ? 0.f : (v1 - v0) / (t1 - t0);
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  size_t given = keys.size();
  // Has to happen before the sort, because a NaN time breaks the ordering that the comparison
  // promises.
  std::erase_if(keys, [](const Keyframe& k) { return !Finite(k); });
  if (keys.size() != given)
    Log::Warning("AnimationCurve: dropped " + std::to_string(given - keys.size()) +
                 " key(s) with a non-finite time or value");
  // Stable, so keys sharing a time stay in the order given and the last one wins below: (0, 1),
  // (1, 5), (1, 7) ends as (0, 1), (1, 7).
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Keep the last of keys sharing a time: a zero-length segment has no shape.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!keys_.empty() && keys_.back().time == keys[i].time) {
      Log::Warning("AnimationCurve: two keys at time " + std::to_string(keys[i].time) +
                   "; the later one is kept");
      keys_.back() = keys[i];
    } else {
      keys_.push_back(keys[i]);
    }
  }
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve{{t0, value, 0, 0}, {t1, value, 0, 0}};
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float s = Slope(t0, v0, t1, v1);
  // With the line's own slope at both ends the cubic reduces to that line: from (0, 0) to (2, 4)
  // the slope is 2, and t = 0.5 gives 1.
  return AnimationCurve{{t0, v0, s, s}, {t1, v1, s, s}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  // Zero tangents flatten both ends: going from 0 to 10, a quarter of the way gives 1.5625 and
  // halfway gives 5.
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Steps(std::initializer_list<std::pair<float, float>> points) {
  std::vector<Keyframe> keys;
  keys.reserve(points.size());
  for (auto [t, v] : points) keys.push_back({t, v, Keyframe::Stepped(), Keyframe::Stepped()});
  return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::FromControlPoints(Vector2 p1, Vector2 p2) {
  AnimationCurve c;
  auto checked = [](Vector2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      Log::Warning("AnimationCurve: non-finite control point; using the diagonal");
      return Vector2{0.5f, 0.5f};
    }
    // Only x is limited, so that x(s) can't turn back and each time has an answer. y stays free,
    // which lets the easing overshoot 0..1.
    if (p.x < 0 || p.x > 1) {
      Log::Warning("AnimationCurve: control point x " + std::to_string(p.x) +
                   " outside 0..1, clamped");
      p.x = Mathf::Clamp01(p.x);
    }
    return p;
  };
  c.bezier_ = true;
  c.p1_ = checked(p1);
  c.p2_ = checked(p2);
  return c;
}

int AnimationCurve::AddKey(Keyframe key) {
  if (bezier_) {
    Log::Warning("AnimationCurve: a control-point curve takes no keys");
    return -1;
  }
  if (!Finite(key)) {
    Log::Warning("AnimationCurve: key with a non-finite time or value refused");
    return -1;
  }
  // Finds the first key at or after the new time, so an equal time is replaced in place and any
  // other is inserted in order. The returned index shifts when an earlier key is added later.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys_.insert(it, key);
  }
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::startTime() const {
  if (bezier_) return 0;
  return keys_.empty() ? 0.f : keys_.front().time;
}

float AnimationCurve::endTime() const {
  if (bezier_) return 1;
  return keys_.empty() ? 0.f : keys_.back().time;
}

float AnimationCurve::Wrap(float t, float start, float end) const {
  float len = end - start;
  // Times within the range, ends included, take Clamp and come back unchanged: looping over 0..2,
  // 2 stays 2 while 2.5 becomes 0.5.
  CurveWrapMode mode = t < start ? preWrapMode : (t > end ? postWrapMode : CurveWrapMode::Clamp);
  // A single key spans no time, so there is no length to repeat over.
  if (len <= 0) mode = CurveWrapMode::Clamp;
  switch (mode) {
    case CurveWrapMode::Loop: return start + Mathf::Repeat(t - start, len);
    case CurveWrapMode::PingPong: return start + Mathf::PingPong(t - start, len);
    case CurveWrapMode::Clamp: break;
  }
  return std::clamp(t, start, end);
}

float AnimationCurve::Evaluate(float t) const {
  // NaN fails every comparison, so it would pass the wrapping and the end tests and send the key
  // search past the last key.
  if (std::isnan(t)) t = startTime();
  if (bezier_) return EvaluateBezier(Wrap(t, 0.f, 1.f));
  if (keys_.empty()) return 0;
  return EvaluateKeys(Wrap(t, keys_.front().time, keys_.back().time));
}

float AnimationCurve::EvaluateKeys(float t) const {
  // After these two returns t lies strictly between the first and last key, so the search below
  // has a key on both sides.
  if (keys_.size() == 1 || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // First key after t; the segment is [it - 1, it].
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                             [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  // An infinite tangent on either side holds the left key's value until the next key. It has to be
  // caught before the cubic, which would turn it into infinity or NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float dt = b.time - a.time;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // The weights assume a segment of length 1, while tangents are slopes per unit of time, so dt
  // scales them.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::EvaluateBezier(float x) const {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // B(s) = 3(1-s)^2 s P1 + 3(1-s) s^2 P2 + s^3, written as ((a s + b) s + c) s per axis.
  float cx = 3 * p1_.x, bx = 3 * (p2_.x - p1_.x) - cx, ax = 1 - cx - bx;
  float cy = 3 * p1_.y, by = 3 * (p2_.y - p1_.y) - cy, ay = 1 - cy - by;
  auto bx_of = [&](float s) { return ((ax * s + bx) * s + cx) * s; };
  // With both control x in 0..1, x(s) never decreases, so a solution exists and bisection
  // always finds it; Newton's method gets there faster when the slope allows.
  float s = x;
  bool solved = false;
  for (int i = 0; i < 8; ++i) {
    float err = bx_of(s) - x;
    if (std::fabs(err) < 1e-6f) {
      solved = true;
      break;
    }
    float d = (3 * ax * s + 2 * bx) * s + cx;
    // d is the derivative of x(s). Where it is nearly flat, the step would jump far away, so
    // Newton stops and leaves solved false; a step outside 0..1 ends it the same way.
    if (std::fabs(d) < 1e-6f) break;
    s -= err / d;
    if (s < 0 || s > 1) break;
  }
  // Also reached when eight steps weren't enough. Bisection drops Newton's last s and starts again
  // from the whole interval, halving it up to 40 times.
  if (!solved) {
    float lo = 0, hi = 1;
    s = x;
    for (int i = 0; i < 40; ++i) {
      s = 0.5f * (lo + hi);
      float v = bx_of(s);
      if (std::fabs(v - x) < 1e-7f) break;
      (v < x ? lo : hi) = s;
    }
  }
  // The same form for y at the s found: with control points (0.5, 0) and (1, 1), x = 0.6875 is
  // reached at s = 0.5, where y is 0.5.
  return ((ay * s + by) * s + cy) * s;
}

}  // namespace kelvora::platform
