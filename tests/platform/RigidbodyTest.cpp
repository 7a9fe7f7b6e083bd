// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Runs the physics world for a fixed number of steps and compares where bodies end up with
// positions worked out by hand. Steps of 0.02 seconds make 50 of them one second. The tests cover
// gravity, the body types, landing on a collider, moves made through the transform or
// MovePosition(), colliders on children, and settings made before a body exists. Trigger contacts
// are read from the log kept for the zone object.
class RigidbodyTest : public PhysicsFixture {};

// Where a body falling from rest is after n steps of the world's integrator.
float Fallen(float gravityScale, int steps, float dt = 0.02f) {
  // Each step changes the speed first and then moves by the new speed, so the distances add up as
  // 1 + 2 + ... + n. For 50 steps at scale 1 this gives 9.81 * 0.0004 * 1275, about 5.00 units,
  // where the smooth formula would give 4.905.
  return -9.81f * gravityScale * dt * dt * static_cast<float>(steps * (steps + 1)) / 2.f;
}

TEST_F(RigidbodyTest, DynamicBodiesFallWithTheirGravityScale) {
  // Scale 0 must hover and a negative scale must rise.
  const float scales[] = {1.f, 0.5f, 0.f, -2.f};
  std::vector<Object*> objects;
  for (float gs : scales) {
    Object& o = Make("body", {0, 0});
    Box(o, {0.5f, 0.5f}, false);
    o.AddComponent<Rigidbody>().SetGravityScale(gs);
    objects.push_back(&o);
    // The bodies are set 3 units apart so that their boxes never touch; the first stands at x = 3,
    // since the list already holds it.
    o.transform().SetPosition({static_cast<float>(objects.size()) * 3, 0, 0});
  }
  Steps(50);  // one second
  for (size_t i = 0; i < objects.size(); ++i) {
    Object& o = *objects[i];
    EXPECT_NEAR(o.transform().position().y, Fallen(scales[i], 50), 0.01f) << "scale " << scales[i];
    // After one second the speed is just gravity times the scale, whatever the position.
    EXPECT_NEAR(o.GetComponent<Rigidbody>()->velocity().y, -9.81f * scales[i], 0.01f);
    EXPECT_FLOAT_EQ(o.transform().position().x, static_cast<float>(i + 1) * 3);
  }
}

TEST_F(RigidbodyTest, ABurstBalloonFallsAtHalfGravityFromWhereItIs) {
  Object& balloon = Make("balloon", {0, 0});
  auto& rb = balloon.AddComponent<Rigidbody>();
  rb.SetGravityScale(-5);  // rises
  Steps(10);
  EXPECT_GT(balloon.transform().position().y, 0.f);
  rb.SetGravityScale(0.5f);
  // Ten steps at scale -5 leave an upward speed of 9.81 * 5 * 0.2 = 9.81. Changing the gravity
  // scale does not remove it, and Fallen() holds only for a start from rest.
  rb.SetVelocity({0, 0});
  float from = balloon.transform().position().y;
  Steps(50);
  EXPECT_NEAR(balloon.transform().position().y - from, Fallen(0.5f, 50), 0.01f);
}

TEST_F(RigidbodyTest, StaticAndKinematicBodiesDoNotFall) {
  Object& s = Make("static", {0, 0});
  s.AddComponent<Rigidbody>().SetBodyType(BodyType::Static);
  Object& k = Make("kinematic", {2, 0});
  auto& rb = k.AddComponent<Rigidbody>();
  rb.SetBodyType(BodyType::Kinematic);
  rb.SetVelocity({1, 0});
  Steps(50);
  EXPECT_EQ(s.transform().position().y, 0.f);
  // A kinematic body ignores gravity but follows its velocity: 2 + 1 unit per second for one
  // second is 3.
  EXPECT_NEAR(k.transform().position().x, 3, 1e-3f);
  EXPECT_EQ(k.transform().position().y, 0.f);
}

TEST_F(RigidbodyTest, ADynamicBodyLandsOnASolidColliderWithoutABody) {
  // The ground has no Rigidbody, so its collider stays where it is. Its top is at -3.5 + 0.5 = -3,
  // and a crate one unit tall rests with its centre at -2.5.
  Box(Make("ground", {0, -3.5f}), {20, 1}, false);
  Object& crate = Make("crate", {0, 0});
  Box(crate, {1, 1}, false);
  crate.AddComponent<Rigidbody>();
  // The fall takes about 0.7 of these three seconds; the rest lets the crate settle.
  Steps(150);
  EXPECT_NEAR(crate.transform().position().y, -2.5f, 0.05f);
}

TEST_F(RigidbodyTest, MovingTheTransformPlacesTheBody) {
  Object& o = Make("o", {0, 0});
  auto& rb = o.AddComponent<Rigidbody>();
  // Without gravity the body stays exactly where it is placed, so the position can be compared
  // without a tolerance.
  rb.SetGravityScale(0);
  // The first step runs before the move, so the new position has to reach a body already being
  // simulated.
  Steps(1);
  o.transform().SetPosition({5, 5, 2});
  Steps(1);
  EXPECT_EQ(rb.position().x, 5);
  EXPECT_EQ(o.transform().position().z, 2) << "depth is kept";
}

TEST_F(RigidbodyTest, MovePositionSweepsAKinematicBodyThroughTriggers) {
  Object& zone = Boxed("zone", {2, 0}, {1, 1}, true);
  Object& hero = Boxed("hero", {0, 0}, {0.5f, 0.5f}, false);
  auto& rb = hero.AddComponent<Rigidbody>();
  rb.SetBodyType(BodyType::Kinematic);
  Steps(1);
  rb.MovePosition({2, 0});
  // The whole distance is covered in this one step, and the zone must still notice the body
  // entering.
  Steps(1);
  EXPECT_NEAR(hero.transform().position().x, 2, 1e-4f);
  EXPECT_EQ(LogOf(zone).enters, 1);
  Steps(2);
  // Two units in one step is a speed of 100; had it been kept, the body would be far away after
  // two more steps.
  EXPECT_NEAR(hero.transform().position().x, 2, 1e-4f) << "its own velocity (0) is kept after the move";
}

TEST_F(RigidbodyTest, CollidersOnChildrenMoveWithTheBody) {
  Object& zone = Boxed("zone", {0, -2}, {4, 0.5f}, true);
  Object& body = Make("body", {0, 0});
  body.AddComponent<Rigidbody>();
  // The child has a collider but no body of its own, so it belongs to the nearest body above it,
  // the parent's.
  Object& feet = engine.activeScene().CreateObject("feet", &body);
  feet.transform().SetLocalPosition({0, -0.5f, 0});
  Box(feet, {0.5f, 0.2f}, true);
  EXPECT_EQ(feet.GetComponent<BoxCollider>()->attachedRigidbody(), body.GetComponent<Rigidbody>());
  Steps(40);  // falls about 3.2 units: the feet cross the zone
  // The feet start at -0.5 and end near -3.7, while the zone spans -2.25 to -1.75, so they pass
  // right through: one enter and one exit.
  EXPECT_EQ(LogOf(zone).enters, 1);
  EXPECT_EQ(LogOf(zone).exits, 1);
}

TEST_F(RigidbodyTest, SettingsBeforeTheBodyExistsAreKept) {
  Object& o = engine.activeScene().CreateObject("later");
  // While the object is inactive, the settings have to be held by the component and applied when
  // it is switched on.
  o.SetActive(false);
  auto& rb = o.AddComponent<Rigidbody>();
  rb.SetBodyType(BodyType::Kinematic);
  rb.SetVelocity({0, 2});
  o.SetActive(true);
  Steps(50);
  // Two units per second for one second, with no fall mixed in, shows that both the velocity and
  // the body type were kept.
  EXPECT_NEAR(o.transform().position().y, 2, 1e-3f);
}

}  // namespace
