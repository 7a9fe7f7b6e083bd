// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/Physics2D.h"

#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace kelvora::platform {
namespace {
// Gives the static helpers their way to the current engine's world. With no system to serve the
// call it logs a warning naming `what` and returns null, so each caller picks its own fallback
// value.
PhysicsWorld* World(const char* what) {
  if (Physics2D* p = Physics2D::Current()) return &p->world();
  Log::Warning(std::string("Physics2D: ") + what + " without a Physics2D system in the engine");
  return nullptr;
}

// Queries run on the transforms as they are now; reports that syncing produced go out after.
template <class Fn>
auto Queried(const char* what, Fn&& fn) -> decltype(fn(std::declval<PhysicsWorld&>())) {
  PhysicsWorld* w = World(what);
  // Without a world the caller gets a value-initialised result: an empty list for overlaps, a
  // default RaycastHit for rays.
  if (!w) return {};
  // Syncing first lets a transform moved earlier in the same frame count. It can also end
  // contacts, for example when a collider went dormant, and those exits wait in the event queue.
  w->Sync();
  auto result = fn(*w);
  // The flush comes after fn, so listeners cannot change the world between the sync and the query.
  // The result is already computed and does not reflect what they do.
  w->FlushEvents();
  return result;
}

// With `first` set, the list holds at most one collider, the earliest registered match.
std::vector<Collider*> OverlapQuery(const char* what, PhysicsWorld::Query q, bool first) {
  return Queried(what, [&](PhysicsWorld& w) { return w.Overlap(q, first); });
}

Collider* First(std::vector<Collider*> v) { return v.empty() ? nullptr : v.front(); }
}  // namespace

Physics2D::Physics2D() : world_(std::make_unique<PhysicsWorld>()) {}
Physics2D::~Physics2D() = default;

// Looked up afresh on each call, so no pointer to a system is kept that could outlive its engine.
Physics2D* Physics2D::Current() {
  return Engine::Exists() ? Engine::Current().GetSystem<Physics2D>() : nullptr;
}

void Physics2D::FixedStep(float dt) { world_->Step(dt); }

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  if (PhysicsWorld* w = World("SetLayerCollision")) w->SetLayerCollision(a, b, collide);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = World("GetIgnoreLayerCollision");
  // The answer is the negation of the matrix bit. Without a world nothing counts as ignored, which
  // agrees with the default matrix.
  return w ? !w->LayersCollide(a, b) : false;
}

int Physics2D::GetLayerCollisionMask(int layer) {
  PhysicsWorld* w = World("GetLayerCollisionMask");
  return w ? w->LayerMask(layer) : kAllLayers;
}

Vector2 Physics2D::gravity() {
  PhysicsWorld* w = World("gravity");
  // Matches the gravity PhysicsWorld starts with, so callers read the same value before the system
  // exists.
  return w ? w->gravity() : Vector2{0, -9.81f};
}

void Physics2D::SetGravity(Vector2 g) {
  if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(g);
}

Collider* Physics2D::OverlapArea(Vector2 a, Vector2 b, int mask) {
  // The zero fills the query's radius, which a box does not use. The corners go in unsorted;
  // PhysicsWorld::Overlap orders them.
  return First(OverlapQuery("OverlapArea", {PhysicsWorld::QueryShape::Box, a, b, 0, mask}, true));
}

std::vector<Collider*> Physics2D::OverlapAreaAll(Vector2 a, Vector2 b, int mask) {
  return OverlapQuery("OverlapAreaAll", {PhysicsWorld::QueryShape::Box, a, b, 0, mask}, false);
}

Collider* Physics2D::OverlapPoint(Vector2 point, int mask) {
  return First(OverlapQuery("OverlapPoint", {PhysicsWorld::QueryShape::Point, point, {}, 0, mask}, true));
}

std::vector<Collider*> Physics2D::OverlapPointAll(Vector2 point, int mask) {
  return OverlapQuery("OverlapPointAll", {PhysicsWorld::QueryShape::Point, point, {}, 0, mask}, false);
}

Collider* Physics2D::OverlapCircle(Vector2 center, float radius, int mask) {
  return First(OverlapQuery("OverlapCircle", {PhysicsWorld::QueryShape::Circle, center, {}, radius, mask}, true));
}

std::vector<Collider*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int mask) {
  return OverlapQuery("OverlapCircleAll", {PhysicsWorld::QueryShape::Circle, center, {}, radius, mask}, false);
}

RaycastHit Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int mask) {
  return Queried("Raycast", [&](PhysicsWorld& w) { return w.Raycast(origin, direction, distance, mask); });
}

RaycastHit Physics2D::GetRayIntersection(Vector2 worldPoint, int mask) {
  return Queried("GetRayIntersection", [&](PhysicsWorld& w) { return w.Pick(worldPoint, mask); });
}

}  // namespace kelvora::platform
