// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/AnimationCurve.h"
#include "platform/base/Log.h"

using namespace kelvora::platform;

namespace {

// Samples AnimationCurve at chosen times and compares the results with values worked out by hand
// or by a second formula. Keyed curves go through ExpectSamples, which takes lists of time and
// value; curves built from two control points are compared with BezierPoint, which computes points
// of the same curve without any solving. LogCapture objects stand before the bad input is built,
// so that the warnings raised while a curve is constructed are caught.
struct Sample {
  float t;
  float expected;
};

void ExpectSamples(const AnimationCurve& c, std::initializer_list<Sample> samples) {
  for (const Sample& s : samples) EXPECT_NEAR(c.Evaluate(s.t), s.expected, 1e-5f) << "at t=" << s.t;
}

// The Bezier timing curve evaluated directly from its parameter, to check the solver against.
Vector2 BezierPoint(Vector2 p1, Vector2 p2, float s) {
  // The end points are fixed at (0, 0) and (1, 1), so the first Bernstein term vanishes and the
  // last adds b3 to both axes. With p1 = (0.5, 0), p2 = (0.75, 0) and s = 0.5, b1 = b2 = 0.375 and
  // b3 = 0.125, which gives the point (0.59375, 0.125).
  float u = 1 - s;
  float b1 = 3 * u * u * s, b2 = 3 * u * s * s, b3 = s * s * s;
  return {b1 * p1.x + b2 * p2.x + b3, b1 * p1.y + b2 * p2.y + b3};
}

}  // namespace

TEST(Curve, KeyedCurvesMatchAtKeysBetweenKeysAndOutsideTheRange) {
  // Slope 2 inside the keys; outside them the nearest key's value holds, so -1 gives 0 and 3 gives
  // 4.
  ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4),
                {{0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {-1, 0}, {3, 4}});
  ExpectSamples(AnimationCurve::Constant(1, 3, 7), {{0, 7}, {2, 7}, {5, 7}});
  // Flat tangents: Hermite h01(s) = 3s^2 - 2s^3.
  ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1),
                {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
  // Out-tangent 2 on the first key bulges the segment upwards: 0.125 * 2 + 0.5 at s = 0.5.
  ExpectSamples(AnimationCurve{{0, 0, 0, 2}, {1, 1, 0, 0}}, {{0.5f, 0.75f}, {1, 1}});
  // Keys given out of order, segment looked up across three keys.
  ExpectSamples(AnimationCurve{{2, 10, 5, 0}, {0, 0, 5, 5}, {1, 5, 5, 5}},
                {{0.5f, 2.5f}, {1, 5}, {1.5f, 7.5f}, {2, 10}});
  // A step holds its value up to the next key and changes exactly on it: 0.99 still gives 1, while
  // 1 already gives 0.
  ExpectSamples(AnimationCurve::Steps({{0, 1}, {1, 0}, {2, 1}}),
                {{0.99f, 1}, {1, 0}, {1.5f, 0}, {2, 1}, {9, 1}});
  ExpectSamples(AnimationCurve{}, {{0, 0}, {5, 0}});
  ExpectSamples(AnimationCurve{{3, 9, 0, 0}}, {{-5, 9}, {3, 9}, {10, 9}});
}

TEST(Curve, WrapModesRepeatTheKeyedRange) {
  // The keyed range is 1..3, so its length is 2 and the value is t - 1. Time 5.5 wraps to 1.5 and
  // gives 0.5; time 0.5 lies half a unit before the start, wraps to 2.5 and gives 1.5.
  AnimationCurve loop = AnimationCurve::Linear(1, 0, 3, 2);
  loop.preWrapMode = CurveWrapMode::Loop;
  loop.postWrapMode = CurveWrapMode::Loop;
  ExpectSamples(loop, {{3.5f, 0.5f}, {5.5f, 0.5f}, {0.5f, 1.5f}});
  AnimationCurve pingPong = AnimationCurve::Linear(0, 0, 1, 1);
  pingPong.postWrapMode = CurveWrapMode::PingPong;
  // Past the end the time runs back and then forth again: 1.25 reads 0.75 and 2.25 reads 0.25.
  // Only postWrapMode was set, so -0.5 still holds the first key's value.
  ExpectSamples(pingPong, {{1.25f, 0.75f}, {2.25f, 0.25f}, {-0.5f, 0}});
}

TEST(Curve, BadKeysAreDroppedWithALogLineAndAddKeyKeepsTimeOrder) {
  LogCapture log;
  AnimationCurve c{{0, 0, 0, 0}, {1, NAN, 0, 0}, {2, 2, 0, 0}, {2, 4, 0, 0}};
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys()[1].value, 4);  // the later of the two keys at t = 2
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "non-finite"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "two keys"));

  // AddKey returns the index of the key in time order: 1 falls between the keys at 0 and 2.
  // Replacing a key returns the same index and leaves the length at 3.
  EXPECT_EQ(c.AddKey({1, 1, 0, 0}), 1);
  EXPECT_EQ(c.AddKey({1, 3, 0, 0}), 1);  // same time replaces
  EXPECT_EQ(c.length(), 3);
  EXPECT_EQ(c.AddKey({INFINITY, 1, 0, 0}), -1);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(std::nanf("")), 0);  // treated as the start
}

// When both control points have x equal to y, the two axes share one formula, so y = x at any
// parameter, even where p1 lies to the right of p2.
TEST(Curve, ControlPointsOnTheDiagonalGiveAStraightLine) {
  for (auto [p1, p2] : {std::pair{Vector2{0.25f, 0.25f}, Vector2{0.75f, 0.75f}},
                        std::pair{Vector2{0, 0}, Vector2{1, 1}},
                        std::pair{Vector2{0.6f, 0.6f}, Vector2{0.1f, 0.1f}}}) {
    AnimationCurve c = AnimationCurve::FromControlPoints(p1, p2);
    for (float x = 0; x <= 1.0001f; x += 0.05f) EXPECT_NEAR(c.Evaluate(x), x, 1e-4f) << x;
  }
}

TEST(Curve, ControlPointCurvesFollowTheirBezierAndStayMonotonicInTime) {
  struct Case {
    const char* name;
    Vector2 p1, p2;
    bool monotonic;
  };
  // The overshoot starts downwards because p1.y is negative, so it can't be monotonic. The sharp
  // corner is vertical at (0.5, 0.5), where x stands still while y rises: the hardest spot for a
  // solver that looks up the parameter by x.
  const Case cases[] = {
      {"ease in and out", {0.76f, 0}, {0.24f, 1}, true},
      {"ease in", {0.5f, 0}, {0.75f, 0}, true},
      {"ease out", {0.25f, 1}, {0.5f, 1}, true},
      {"overshoot", {0.3f, -0.5f}, {0.7f, 1.5f}, false},
      {"sharp corner", {1, 0}, {0, 1}, true},
  };
  for (const Case& k : cases) {
    AnimationCurve c = AnimationCurve::FromControlPoints(k.p1, k.p2);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0) << k.name;
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1) << k.name;
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0) << k.name;
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1) << k.name;
    // Steps through the Bezier parameter rather than time, so the expected pair is exact and only
    // Evaluate has to find the parameter that belongs to p.x.
    for (float s = 0; s <= 1.0001f; s += 0.01f) {
      Vector2 p = BezierPoint(k.p1, k.p2, s);
      EXPECT_NEAR(c.Evaluate(p.x), p.y, 2e-4f) << k.name << " s=" << s;
    }
    if (k.monotonic) {
      float last = 0;
      for (int i = 1; i <= 1000; ++i) {
        float v = c.Evaluate(i / 1000.f);
        EXPECT_GE(v, last - 1e-6f) << k.name << " x=" << i / 1000.f;
        last = v;
      }
    }
  }
  AnimationCurve easeIn = AnimationCurve::FromControlPoints({0.5f, 0}, {0.75f, 0});
  AnimationCurve easeOut = AnimationCurve::FromControlPoints({0.25f, 1}, {0.5f, 1});
  AnimationCurve easeInOut = AnimationCurve::FromControlPoints({0.76f, 0}, {0.24f, 1});
  EXPECT_LT(easeIn.Evaluate(0.5f), 0.5f);
  EXPECT_GT(easeOut.Evaluate(0.5f), 0.5f);
  // Here p2 is (1, 1) minus p1, so a half turn about (0.5, 0.5) maps the curve onto itself and the
  // midpoint must lie on it.
  EXPECT_NEAR(easeInOut.Evaluate(0.5f), 0.5f, 1e-4f);  // symmetric control points
  EXPECT_LT(easeInOut.Evaluate(0.2f), 0.2f);
}

TEST(Curve, ControlPointsOutsideTheTimeRangeAreClampedAndLogged) {
  LogCapture log;
  // Only x is limited to 0..1: beyond that, time could run backwards along the curve and one time
  // would have several values.
  AnimationCurve c = AnimationCurve::FromControlPoints({-0.5f, 0.2f}, {1.5f, 0.8f});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "outside 0..1"));
  EXPECT_EQ(c.controlPoint1().x, 0);
  EXPECT_EQ(c.controlPoint2().x, 1);
  float last = 0;
  for (int i = 1; i <= 100; ++i) {
    float v = c.Evaluate(i / 100.f);
    EXPECT_GE(v, last - 1e-6f);
    last = v;
  }
  // A curve made from control points takes no keys; -1 reports the refusal.
  EXPECT_EQ(c.AddKey({0.5f, 0.5f, 0, 0}), -1);
}
