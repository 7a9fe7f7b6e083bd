// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Random.h"
#include "tests/platform/RenderFixture.h"

using namespace kelvora::platform;
using namespace kelvora::platform::testing;

namespace {

// Particle effects are played, stopped and advanced in small fixed steps, and their particle
// counts are compared with what rate, burst, duration and lifetime predict. Some tests call
// Simulate directly, while the looping one runs whole engine frames so that the result is also
// drawn.
class RenderParticleTest : public RenderFixture {
protected:
  // Emits a single burst of 5 and nothing steady unless a test changes the settings. Passing a
  // parent nests the object, which is how Play and Stop reach it.
  ParticleEffect& Effect(const char* name, Object* parent = nullptr) {
    Object& o = scene->CreateObject(name, parent);
    auto& e = o.AddComponent<ParticleEffect>();
    e.settings.emissionRate = 0;
    e.settings.burstCount = 5;
    e.settings.lifetime = 0.5f;
    e.settings.duration = 0.2f;
    return e;
  }
};

TEST_F(RenderParticleTest, PlayAndStopReachChildren) {
  Random::SeedForTests(7);
  auto& parent = Effect("confetti");
  auto& child = Effect("child", &parent.gameObject());
  auto& grandchild = Effect("grandchild", &child.gameObject());
  EXPECT_FALSE(parent.isPlaying());
  parent.Play();
  for (ParticleEffect* e : {&parent, &child, &grandchild}) {
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particleCount(), 5) << "the burst";
  }
  child.Stop();  // the child and its own child only
  EXPECT_TRUE(parent.isPlaying());
  EXPECT_FALSE(child.isPlaying());
  EXPECT_FALSE(grandchild.isPlaying());
  EXPECT_EQ(grandchild.particleCount(), 5) << "living particles finish their life";
  // Unlike the plain Stop above, this also removes living particles, including those of the child
  // that had already stopped.
  parent.Stop(true, true);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(RenderParticleTest, ANonLoopingPlayEndsWhenItsParticlesDie) {
  auto& e = Effect("fx");
  e.settings.emissionRate = 50;  // one every 0.02 s during the 0.2 s duration
  e.settings.burstCount = 0;
  e.settings.gravity = 10;
  e.settings.startSpeed = 0;
  e.Play();
  Vector2 start = e.transform().position().xy();
  // Ten steps of 0.02 s fill the 0.2 s duration, and 50 per second over that time makes 10
  // particles, none older than the 0.5 s lifetime.
  for (int i = 0; i < 10; ++i) e.Simulate(0.02f);
  EXPECT_EQ(e.particleCount(), 10);
  EXPECT_FALSE(e.isEmitting());
  EXPECT_TRUE(e.isPlaying());
  EXPECT_LT(e.worldBounds().min.y, start.y - 0.1f) << "gravity pulls them down";
  // Another 0.6 s outlasts the lifetime of even the last particle emitted.
  for (int i = 0; i < 30; ++i) e.Simulate(0.02f);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_FALSE(e.isPlaying());
}

TEST_F(RenderParticleTest, LoopingEmitsAgainAndIsDrawnInOneCall) {
  auto& e = Effect("loop");
  e.settings.loop = true;
  // Equal start and end colours and zero speed keep the sampled centre magenta at any age.
  e.settings.startColor = Color(1, 0, 1);
  e.settings.endColor = Color(1, 0, 1);
  e.settings.startSize = 1;
  e.settings.startSpeed = 0;
  e.SetSortingLayerName("FX");
  e.Play();
  for (int i = 0; i < 12; ++i) Frame();  // 0.2 s: a second burst
  EXPECT_EQ(e.particleCount(), 10);
  EXPECT_TRUE(e.isPlaying());
  EXPECT_TRUE(Near(At({0, 0}), Color(1, 0, 1), 0.2f)) << Describe(At({0, 0}));
  EXPECT_EQ(e.settings.maxParticles, 200);
  e.settings.maxParticles = 12;
  // By about 0.44 s a third burst would make 15 while the first still lives, so the cap of 12 is
  // really put to use.
  for (int i = 0; i < 12; ++i) e.Simulate(0.02f);
  EXPECT_LE(e.particleCount(), 12);
}

}  // namespace
