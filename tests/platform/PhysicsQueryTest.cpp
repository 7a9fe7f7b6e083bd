// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Runs the Physics2D queries (point, area, circle, ray and camera ray) against a small row of
// colliders that SetUp builds afresh for each test. Found colliders are turned into object names,
// so expectations and failures read as text. Several tests then move, reshape, re-layer or switch
// off objects and query again without a step in between, which pins down that queries see a change
// at once and do not wait for the next step.
class PhysicsQueryTest : public PhysicsFixture {
protected:
  // Three pieces in a row on layers 11, 16, 16 and a trigger zone on layer 8 around them all.
  void SetUp() override {
    // Created first, so it is the expected answer at the origin, where the zone overlaps it. The
    // pieces span x from -0.5 to 0.5, 1.5 to 2.5 and 3.5 to 4.5.
    Box(Make("wrong", {0, 0}, 11), {1, 1}, true);
    Box(Make("right1", {2, 0}, 16), {1, 1}, true);
    auto& c = Make("right2", {4, 0}, 16).AddComponent<CircleCollider>();
    c.SetRadius(0.5f);
    // Spans x from -2 to 6 but only 0.1 up and down, so a point at y = 0.3 misses it while one at
    // y = 0 lies in it.
    Box(Make("zone", {2, 0}, 8), {8, 0.2f}, true);
  }
  // Sorts the names so that comparisons do not depend on the order a query returns; expected lists
  // must therefore be in alphabetical order.
  static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string Name(Collider* c) { return c ? c->gameObject().name() : "none"; }
};

// Turns a layer number into its mask bit, so masks combine with |: L(11) | L(16) is 2048 + 65536 =
// 67584.
constexpr int L(int layer) { return 1 << layer; }

TEST_F(PhysicsQueryTest, OverlapQueriesHonourMasks) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<std::vector<Collider*>(int)> query;
    int mask;
    V expected;
  };
  // The numbers are chosen close to the edges. "area all" covers y from 0.4 to 1, above the zone
  // but touching boxes that reach 0.5. "area correct" gives its corners in reverse order. In
  // "circle near" the centre is 1.044 from the centre of right2, just under the radii's sum of
  // 1.1.
  const Case cases[] = {
      {"point all", [](int m) { return Physics2D::OverlapPointAll({0.2f, 0.3f}, m); }, Physics2D::kAllLayers, {"wrong"}},
      {"point on zone", [](int m) { return Physics2D::OverlapPointAll({0, 0}, m); }, Physics2D::kAllLayers, {"wrong", "zone"}},
      {"point masked", [](int m) { return Physics2D::OverlapPointAll({0, 0}, m); }, L(16), {}},
      {"area all", [](int m) { return Physics2D::OverlapAreaAll({-1, 1}, {2.6f, 0.4f}, m); }, Physics2D::kAllLayers, {"right1", "wrong"}},
      {"area pieces", [](int m) { return Physics2D::OverlapAreaAll({-1, -1}, {5, 1}, m); }, L(11) | L(16), {"right1", "right2", "wrong"}},
      {"area correct", [](int m) { return Physics2D::OverlapAreaAll({5, 1}, {-1, -1}, m); }, L(16), {"right1", "right2"}},
      {"circle near", [](int m) { return Physics2D::OverlapCircleAll({3, 0.3f}, 0.6f, m); }, L(16), {"right1", "right2"}},
      {"circle all", [](int m) { return Physics2D::OverlapCircleAll({3, 0.3f}, 0.6f, m); }, Physics2D::kAllLayers, {"right1", "right2", "zone"}},
      {"circle misses", [](int m) { return Physics2D::OverlapCircleAll({3, 0.8f}, 0.2f, m); }, Physics2D::kAllLayers, {}},
      {"circle magnet", [](int m) { return Physics2D::OverlapCircleAll({0, 0}, 10, m); }, L(11) | L(16), {"right1", "right2", "wrong"}},
      {"circle none", [](int m) { return Physics2D::OverlapCircleAll({0, 0}, 10, m); }, L(3), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.query(c.mask)), c.expected) << c.what;
}

TEST_F(PhysicsQueryTest, FirstHitIsTheEarliestMatchingCollider) {
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0, 0})), "wrong");
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0, 0}, L(8))), "zone");
  // The area holds both right1 and right2, and the one created earlier is expected.
  EXPECT_EQ(Name(Physics2D::OverlapArea({1, -1}, {5, 1}, L(16))), "right1");
  EXPECT_EQ(Name(Physics2D::OverlapCircle({10, 10}, 1)), "none");
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  // Lets the world take in the starting layout first, so the moves below are changes to colliders
  // it already knows.
  Steps(1);
  Object::Find("wrong")->transform().SetPosition({-5, 5, 0});
  EXPECT_EQ(Name(Physics2D::OverlapPoint({-5, 5})), "wrong");
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0.2f, 0.3f})), "none");
  Object::Find("right1")->transform().SetLocalScale({4, 4, 1});
  // Scaling by 4 makes right1 reach from x = 0 to 4 and y = -2 to 2; right2 is too far from this
  // point to answer instead.
  EXPECT_EQ(Name(Physics2D::OverlapPoint({3.5f, 1.5f}, L(16))), "right1");
}

TEST_F(PhysicsQueryTest, QueriesSeeEveryChangeThatMovesOrReshapesACollider) {
  Steps(1);
  // Moved through a parent, then through the parent's parent, then put under another parent.
  Object& holder = Make("holder", {0, 0});
  Object& outer = Make("outer", {0, 0});
  holder.transform().SetParent(&outer.transform(), false);
  Object& right2 = *Object::Find("right2");
  right2.transform().SetParent(&holder.transform(), true);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({4, 0}, L(16))), "right2");
  holder.transform().SetPosition({0, 10, 0});
  EXPECT_EQ(Name(Physics2D::OverlapPoint({4, 10}, L(16))), "right2");
  Steps(1);
  // Only the grandparent moves: holder goes to (-4, 10), and right2, 4 to its right, goes to (0,
  // 10).
  outer.transform().SetPosition({-4, 0, 0});
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0, 10}, L(16))), "right2");
  EXPECT_EQ(Name(Physics2D::OverlapPoint({4, 10}, L(16))), "none");
  Object& elsewhere = Make("elsewhere", {20, 0});
  // With false the local position (4, 0) is kept, not the world one, so under a parent at x = 20
  // the collider lands at x = 24.
  right2.transform().SetParent(&elsewhere.transform(), false);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({24, 0}, L(16))), "right2");

  // A new layer, a new size and a solid collider becoming a trigger count at once too.
  Object& wrong = *Object::Find("wrong");
  wrong.SetLayer(16);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({0.2f, 0.3f}, L(16))), "wrong");
  wrong.GetComponent<BoxCollider>()->SetSize({6, 6});
  EXPECT_EQ(Name(Physics2D::OverlapPoint({-2.5f, 2.5f}, L(16))), "wrong");
  // Both boxes lie at y = -20, clear of the other colliders, so the log can only tell of these
  // two.
  Object& solid = Boxed("solid", {0, -20}, {1, 1}, false);
  Boxed("visitor", {0, -20}, {1, 1}, false);
  Steps(1);
  EXPECT_TRUE(Take().empty()) << "two solids report nothing";
  solid.GetComponent<BoxCollider>()->SetTrigger(true);
  Steps(1);
  EXPECT_FALSE(Take().empty()) << "the new trigger meets its neighbour";
}

TEST_F(PhysicsQueryTest, SwitchedOffCollidersAreNotFound) {
  Object::Find("wrong")->GetComponent<BoxCollider>()->SetEnabled(false);
  Object::Find("right1")->SetActive(false);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 10, L(11) | L(16))), std::vector<std::string>{"right2"});
}

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestHit) {
  RaycastHit hit = Physics2D::Raycast({-5, 0.2f}, {1, 0}, 20, L(11) | L(16));
  ASSERT_TRUE(hit);
  EXPECT_EQ(Name(hit.collider), "wrong");
  EXPECT_NEAR(hit.point.x, -0.5f, 0.02f);
  EXPECT_NEAR(hit.point.y, 0.2f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);

  // The direction has length 2, yet the distance is expected in world units: from -5 to the face
  // at 1.5 is 6.5, not 3.25.
  hit = Physics2D::Raycast({-5, 0}, {2, 0}, 20, L(16));  // the mask skips "wrong"
  ASSERT_TRUE(hit);
  EXPECT_EQ(Name(hit.collider), "right1");
  EXPECT_NEAR(hit.distance, 6.5f, 0.02f);

  hit = Physics2D::Raycast({4, 5}, {0, -1}, 10, L(16));  // down onto the circle
  EXPECT_EQ(Name(hit.collider), "right2");
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

  // The near face of "wrong" is 4.5 away, so a reach of 4 stops short of it.
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 4, L(11)));   // too short
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {-1, 0}, 20, L(11)));  // the other way
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 20, L(11));            // starts inside
  EXPECT_EQ(Name(hit.collider), "wrong");
  EXPECT_EQ(hit.distance, 0);
}

TEST_F(PhysicsQueryTest, AZeroDirectionRayHitsNothingAndSaysSo) {
  LogCapture capture;
  EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {0, 0}));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "zero direction"));
}

TEST_F(PhysicsQueryTest, RayIntersectionPicksTheColliderNearestTheCamera) {
  Object& front = Make("front", {0, 0});
  // Make puts objects at z = 0, so the depth is set afterwards; the lower z counts as nearer the
  // camera.
  front.transform().SetPosition({0, 0, -1});
  Box(front, {0.5f, 0.5f}, false);
  EXPECT_EQ(Name(Physics2D::GetRayIntersection({0, 0}).collider), "front");
  EXPECT_EQ(Name(Physics2D::GetRayIntersection({0, 0}, L(11)).collider), "wrong");
  EXPECT_FALSE(Physics2D::GetRayIntersection({0, 3}));
}

TEST_F(PhysicsQueryTest, OutlinesFollowRotationAndScale) {
  Object& bar = Make("bar", {10, 0});
  Box(bar, {4, 0.2f}, false);
  bar.transform().SetLocalRotation(90);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({10, 1.8f})), "bar");
  EXPECT_EQ(Name(Physics2D::OverlapPoint({11.8f, 0})), "none");
  // The scale acts along the bar's own x axis, which now points up, so its reach in y drops from 2
  // to 1.
  bar.transform().SetLocalScale({0.5f, 1, 1});  // 2 long now
  EXPECT_EQ(Name(Physics2D::OverlapPoint({10, 1.8f})), "none");
  const Bounds b = bar.GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.size().y, 2, 1e-4f);
  EXPECT_NEAR(b.size().x, 0.2f, 1e-4f);
}

TEST_F(PhysicsQueryTest, PolygonsOfManyPointsAndConcaveOutlines) {
  Object& o = Make("round", {-10, 0});
  auto& poly = o.AddComponent<PolygonCollider>();
  std::vector<Vector2> ring;
  for (int i = 0; i < 20; ++i) {
    float a = static_cast<float>(i) * 2 * 3.14159265f / 20;
    ring.push_back({std::cos(a), std::sin(a)});
  }
  poly.SetPoints(ring);
  EXPECT_EQ(Name(Physics2D::OverlapPoint({-10.9f, 0})), "round");
  // The offset (-0.7, 0.7) is 0.990 long: inside the unit circle, but just beyond the middle of
  // the polygon's edge there, which is cos(9 degrees) = 0.988 from the centre. A collider rounded
  // to a circle would fail here.
  EXPECT_EQ(Name(Physics2D::OverlapPoint({-10.7f, 0.7f})), "none");
  EXPECT_TRUE(poly.OverlapPoint({-9.1f, 0.1f}));

  LogCapture capture;
  poly.SetPoints({{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}});
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not convex"));
  // Three points on one line enclose no area, so they count as too few.
  poly.SetPoints({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "at least 3 points"));
  // This is (1, 1) in the object's own space, on that line and inside the outline set before it,
  // so a miss shows that neither is in use.
  EXPECT_EQ(Name(Physics2D::OverlapPoint({-9, 1})), "none");
}

}  // namespace
