// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/base/Log.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

using Log_ = std::vector<std::string>;

// Places overlapping or moving colliders, steps the engine and checks which enter and exit reports
// their ContactLog components get. Reports come out of a step, so the tests place objects, step,
// change something, step again and then compare. Take() returns the shared text log and empties
// it, while the enters and exits counters keep running for the life of each component. Two
// parameterised suites repeat one scenario, over ways of moving and over ways of leaving, and the
// final test does without the fixture to run with no physics system.
class PhysicsTriggerTest : public PhysicsFixture {};

// How the moving object is driven and which side is the trigger.
struct MoverCase {
  const char* name;
  bool moverTrigger;
  bool zoneTrigger;
  int body;  // -1 none, else a BodyType
};

// WithParamInterface adds only the parameter. PhysicsFixture already derives from ::testing::Test,
// and TestWithParam would bring in a second copy of that base.
class TriggerMoverTest : public PhysicsFixture, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(TriggerMoverTest, EnterOnceAndExitOnceWhilePassingThroughAZone) {
  const MoverCase& c = GetParam();
  Object& zone = Boxed("zone", {0, 0}, {1, 4}, c.zoneTrigger);
  Object& mover = Boxed("mover", {-3, 0}, {0.5f, 0.5f}, c.moverTrigger);
  if (c.body >= 0) {
    auto& rb = mover.AddComponent<Rigidbody>();
    rb.SetBodyType(static_cast<BodyType>(c.body));
    // Without this a dynamic mover would fall while it crosses, and the path would no longer be
    // the straight line the counts rely on.
    rb.SetGravityScale(0);
  }
  // The boxes start apart, with edges at -2.75 and -0.5, so a report here would be a false one.
  Steps(1);
  ASSERT_TRUE(Take().empty());
  // 0.1 units per step from x = -3 to x = 3: inside while |x| < 0.75.
  for (int i = 0; i < 60; ++i) {
    // The limit of 0.75 is the sum of the half widths, 0.5 for the zone and 0.25 for the mover.
    mover.transform().Translate({0.1f, 0});
    Steps(1);
  }
  EXPECT_EQ(LogOf(zone).enters, 1);
  EXPECT_EQ(LogOf(zone).exits, 1);
  EXPECT_EQ(LogOf(mover).enters, 1);
  EXPECT_EQ(LogOf(mover).exits, 1);
  // The zone, created first, is expected to hear first in every case, even when the mover is the
  // only trigger.
  Log_ expected = {"zone enter mover", "mover enter zone", "zone exit mover", "mover exit zone"};
  EXPECT_EQ(Take(), expected);
}

// Each case sets at least one trigger flag, since two solids would report nothing. The closing
// lambda makes the case name part of the test name, so names must be unique and fit for an
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerMoverTest,
    ::testing::Values(MoverCase{"NoBodiesTriggerMoves", true, false, -1},
                      MoverCase{"NoBodiesZoneIsTrigger", false, true, -1},
                      MoverCase{"NoBodiesBothTriggers", true, true, -1},
                      MoverCase{"KinematicMover", true, false, static_cast<int>(BodyType::Kinematic)},
                      MoverCase{"DynamicMover", false, true, static_cast<int>(BodyType::Dynamic)},
                      MoverCase{"StaticBodyMover", true, true, static_cast<int>(BodyType::Static)}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTriggerTest, TwoSolidCollidersReportNothing) {
  Boxed("a", {0, 0}, {1, 1}, false);
  Boxed("b", {0.2f, 0}, {1, 1}, false);
  Steps(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTriggerTest, ReportsFollowTheLayerMatrix) {
  struct Case {
    int heroLayer, pieceLayer;
    int ignoreA, ignoreB;  // the one pair switched off in the matrix (-1: none)
    bool meets;
  };
  const Case cases[] = {
      {10, 16, -1, -1, true},  // default: everything meets
      {10, 11, 10, 11, false},
      {10, 11, 11, 10, false},  // the matrix is symmetric
      {10, 10, 10, 10, false},
      {10, 16, 10, 11, true},  // another pair switched off
  };
  for (const Case& c : cases) {
    // The matrix keeps its settings from case to case. Without this reset, the pair 10/11 switched
    // off by the second case would still be off in the third, which would then pass even if the
    // reversed order had no effect.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) Physics2D::SetLayerCollision(a, b, true);
    if (c.ignoreA >= 0) Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
    Object& hero = Boxed("hero", {5, 5}, {1, 1}, false, c.heroLayer);
    Object& piece = Boxed("piece", {0, 0}, {1, 1}, true, c.pieceLayer);
    Steps(1);
    // The hero waits at (5, 5) for one step, so the enter can only come from this move.
    hero.transform().SetPosition({0.2f, 0, 0});
    Steps(1);
    EXPECT_EQ(LogOf(piece).enters, c.meets ? 1 : 0) << c.heroLayer << " vs " << c.pieceLayer;
    EXPECT_EQ(LogOf(hero).enters, c.meets ? 1 : 0) << c.heroLayer << " vs " << c.pieceLayer;
    EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.heroLayer, c.pieceLayer), !c.meets);
    Object::Destroy(&hero);
    Object::Destroy(&piece);
    // Destroy takes effect at the end of a frame, so a step is needed to remove both objects
    // before the next case builds its own. Take() then drops whatever they logged.
    Steps(1);
    Take();
  }
}

TEST_F(PhysicsTriggerTest, SwitchingALayerPairOffEndsItsContacts) {
  Object& hero = Boxed("hero", {0, 0}, {1, 1}, false, 10);
  Boxed("piece", {0.2f, 0}, {1, 1}, true, 16);
  Steps(1);
  ASSERT_EQ(LogOf(hero).enters, 1);
  // The layers are given as 16, 10, while the mask is read back for layer 10, so the change must
  // reach both sides of the matrix.
  Physics2D::SetLayerCollision(16, 10, false);
  Steps(1);
  EXPECT_EQ(LogOf(hero).exits, 1);
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(10) & (1 << 16), 0);
}

TEST_F(PhysicsTriggerTest, ChangingAnObjectsLayerIsSeenAtTheNextStep) {
  Physics2D::IgnoreLayerCollision(10, 11);
  Object& hero = Boxed("hero", {0, 0}, {1, 1}, false, 10);
  Object& piece = Boxed("piece", {0.2f, 0}, {1, 1}, true, 11);
  Steps(1);
  EXPECT_EQ(LogOf(hero).enters, 0);
  // Only the pair 10/11 is off, so on layer 16 the piece, which has not moved, may meet the hero.
  piece.SetLayer(16);
  Steps(1);
  EXPECT_EQ(LogOf(hero).enters, 1);
}

// Ways a collider stops taking part; each ends its contact with one exit to the other side.
struct LeaveCase {
  const char* name;
  // A plain function pointer, so only lambdas that capture nothing can be used as cases.
  void (*leave)(Object& piece);
  // False where the piece's object is inactive or destroyed, as its log then hears nothing. After
  // a destroy the flag also keeps the test from reading an object that is gone.
  bool pieceHearsExit;
};

class TriggerLeaveTest : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeaveTest, EndsTheContactWithOneExit) {
  Object& zone = Boxed("zone", {0, 0}, {2, 2}, true);
  Object& piece = Boxed("piece", {0.5f, 0}, {0.5f, 0.5f}, false);
  Steps(1);
  ASSERT_EQ(LogOf(zone).enters, 1);
  GetParam().leave(piece);
  // The first step ends the contact; the other two would show a repeated exit or a new enter.
  Steps(3);
  EXPECT_EQ(LogOf(zone).exits, 1);
  if (GetParam().pieceHearsExit) {
    EXPECT_EQ(LogOf(piece).exits, 1);
  }
  EXPECT_EQ(LogOf(zone).enters, 1) << "no new contact while it is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerLeaveTest,
    ::testing::Values(
        LeaveCase{"ColliderSwitchedOff", [](Object& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        LeaveCase{"ObjectSwitchedOff", [](Object& o) { o.SetActive(false); }, false},
        LeaveCase{"ObjectDestroyed", [](Object& o) { Object::Destroy(&o); }, false},
        LeaveCase{"ColliderDestroyed", [](Object& o) { Object::Destroy(o.GetComponent<BoxCollider>()); }, true},
        LeaveCase{"BodyNoLongerSimulated",
                  [](Object& o) {
                    auto& rb = o.AddComponent<Rigidbody>();
                    rb.SetBodyType(BodyType::Kinematic);
                    // The collider itself stays enabled here; it drops out because its body is not
                    // simulated.
                    rb.SetSimulated(false);
                  },
                  true},
        LeaveCase{"OutlineShrunkToNothing",
                  [](Object& o) { o.transform().SetLocalScale({0, 0, 1}); }, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsTriggerTest, AColliderSwitchedBackOnMeetsAgain) {
  Object& zone = Boxed("zone", {0, 0}, {2, 2}, true);
  Object& piece = Boxed("piece", {0.5f, 0}, {0.5f, 0.5f}, false);
  Steps(1);
  piece.GetComponent<BoxCollider>()->SetEnabled(false);
  // This step is where the exit is reported. The counters are totals, so the zone ends with two
  // enters and one exit.
  Steps(1);
  piece.GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(LogOf(zone).enters, 2);
  EXPECT_EQ(LogOf(zone).exits, 1);
}

TEST_F(PhysicsTriggerTest, DestroyingObjectsInOnTriggerEnterIsSafe) {
  Boxed("zone", {0, 0}, {4, 4}, true);
  std::vector<Object*> pieces;
  for (int i = 0; i < 5; ++i) {
    // The pieces stand at y = -1, -0.5, 0, 0.5 and 1 and are 0.4 high, which leaves gaps of 0.1.
    // They are triggers too, so touching neighbours would add reports of their own.
    Object& p = Boxed("piece" + std::to_string(i), {10, static_cast<float>(i) * 0.5f - 1}, {0.4f, 0.4f}, true);
    // p is itself a reference, so the capture refers to the object and stays valid after this pass
    // of the loop.
    LogOf(p).onEnter = [&p](Collider& other) {
      Object::Destroy(&p);
      Object::Destroy(&other.gameObject());  // the zone too, while others still enter it
    };
    pieces.push_back(&p);
  }
  Steps(1);
  // Each piece keeps its y, so the five enter the zone together but still do not touch each other.
  for (Object* p : pieces) p->transform().SetPosition({0, p->transform().position().y, 0});
  Steps(1);  // all enter, all are destroyed at the end of this frame
  Log_ got = Take();
  for (int i = 0; i < 5; ++i) {
    std::string piece = "piece" + std::to_string(i);
    EXPECT_EQ(std::count(got.begin(), got.end(), "zone enter " + piece), 1) << "every contact of the step is reported";
    EXPECT_EQ(std::count(got.begin(), got.end(), piece + " enter zone"), 1);
  }
  // Five contacts with two sides each make 10 enters, and nothing may follow them.
  EXPECT_EQ(got.size(), 10u) << "the destroyed objects hear no exits";
  Steps(2);
  EXPECT_EQ(Object::Find("zone"), nullptr);
  EXPECT_EQ(Object::Find("piece0"), nullptr);
  EXPECT_EQ(engine.GetSystem<Physics2D>()->world().TouchingContacts(), 0);
}

TEST_F(PhysicsTriggerTest, SwitchingAColliderOffDuringTheDispatchTakesEffectAfterIt) {
  Object& zone = Boxed("zone", {10, 0}, {2, 2}, true);
  Boxed("a", {0, 0.5f}, {0.5f, 0.5f}, false);
  Boxed("b", {0, -0.5f}, {0.5f, 0.5f}, false);
  // The first enter already switches the zone off, yet the second contact of the same step must
  // still be reported.
  LogOf(zone).onEnter = [&zone](Collider&) { zone.GetComponent<BoxCollider>()->SetEnabled(false); };
  Steps(1);
  zone.transform().SetPosition({0, 0, 0});
  Steps(1);
  Log_ got = Take();
  // Two contacts, two sides, an enter and an exit each: 8 lines, all within one step.
  ASSERT_EQ(got.size(), 8u);
  // All enters must come before all exits. The order inside each half is not fixed, so both halves
  // are sorted before comparing.
  Log_ enters(got.begin(), got.begin() + 4), exits(got.begin() + 4, got.end());
  std::sort(enters.begin(), enters.end());
  std::sort(exits.begin(), exits.end());
  EXPECT_EQ(enters, (Log_{"a enter zone", "b enter zone", "zone enter a", "zone enter b"}));
  EXPECT_EQ(exits, (Log_{"a exit zone", "b exit zone", "zone exit a", "zone exit b"}));
}

TEST_F(PhysicsTriggerTest, ATriggerGrowsWithItsObjectsScale) {
  Object& hero = Boxed("hero", {0, 0}, {1, 1}, true);
  Object& piece = Boxed("piece", {1.5f, 0}, {0.5f, 0.5f}, false);
  Steps(1);
  EXPECT_EQ(LogOf(piece).enters, 0);
  hero.transform().SetLocalScale({3, 3, 1});  // giant: reaches x = 1.5
  Steps(1);
  EXPECT_EQ(LogOf(piece).enters, 1);
  hero.transform().SetLocalScale({1, 1, 1});
  Steps(1);
  EXPECT_EQ(LogOf(piece).exits, 1);
}

TEST_F(PhysicsTriggerTest, CollidersFollowTheirParents) {
  Object& group = Make("group", {-10, 0});
  Object& piece = engine.activeScene().CreateObject("piece", &group);
  // Local to the group, so the piece starts at x = -9. With the group at -1 it sits at 0, and half
  // a turn about the group carries it to -2.
  piece.transform().SetLocalPosition({1, 0, 0});
  Box(piece, {0.5f, 0.5f}, true);
  piece.AddComponent<ContactLog>(&log);
  Boxed("zone", {0, 0}, {0.5f, 0.5f}, false);
  Steps(1);
  group.transform().SetPosition({-1, 0, 0});  // piece at the origin
  Steps(1);
  EXPECT_EQ(LogOf(piece).enters, 1);
  group.transform().SetLocalRotation(180);  // piece swings to x = -2
  Steps(1);
  EXPECT_EQ(LogOf(piece).exits, 1);
}

TEST_F(PhysicsTriggerTest, EveryEnabledComponentOfBothObjectsHears) {
  Object& zone = Boxed("zone", {0, 0}, {2, 2}, true);
  // LogOf returns a single ContactLog, so the extra ones are kept by reference to read their
  // counters.
  auto& second = zone.AddComponent<ContactLog>(&log);
  auto& off = zone.AddComponent<ContactLog>(&log);
  off.SetEnabled(false);
  Boxed("piece", {0, 0}, {0.5f, 0.5f}, false);
  Steps(1);
  EXPECT_EQ(LogOf(zone).enters, 1);
  EXPECT_EQ(second.enters, 1);
  EXPECT_EQ(off.enters, 0);
}

TEST_F(PhysicsTriggerTest, CollidersOfOneObjectDoNotMeetEachOther) {
  Object& o = Boxed("o", {0, 0}, {1, 1}, true);
  auto& circle = o.AddComponent<CircleCollider>();
  // With two triggers, the rule that solids stay silent cannot be what keeps this pair quiet.
  circle.SetTrigger(true);
  Steps(2);
  EXPECT_EQ(LogOf(o).enters, 0);
}

// A plain TEST, because the fixture's constructor always adds a Physics2D system.
TEST(PhysicsWithoutSystemTest, CollidersLogAndQueriesFindNothing) {
  LogCapture capture;
  Engine engine;
  engine.RegisterScene("s", [](Scene& s) { s.CreateObject("lonely").AddComponent<BoxCollider>(); });
  engine.LoadSceneNow("s");
  engine.Step(0.02f);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no Physics2D system"));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

}  // namespace
