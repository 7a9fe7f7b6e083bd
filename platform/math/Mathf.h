// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small numeric helpers used across the engine and the game.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvora::platform::Mathf {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float Deg2Rad = Pi / 180.f;
inline constexpr float Rad2Deg = 180.f / Pi;

constexpr float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, 0 to 1; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float v) {
  return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float from, float to, float maxStep) {
  if (std::fabs(to - from) <= maxStep) return to;
  return from + (to > from ? maxStep : -maxStep);
}
/// Keeps t within 0 (inclusive) and length (exclusive), also for negative t.
inline float Repeat(float t, float length) {
  return length <= 0 ? 0.f : t - std::floor(t / length) * length;
}
/// Goes 0 -> length -> 0 as t grows.
inline float PingPong(float t, float length) {
  float r = Repeat(t, length * 2.f);
  return length - std::fabs(r - length);
}
inline bool Approximately(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
/// Smallest signed difference between two angles in degrees, -180 to 180.
inline float DeltaAngle(float from, float to) {
  float d = Repeat(to - from, 360.f);
  return d > 180.f ? d - 360.f : d;
}

}  // namespace kelvora::platform::Mathf
