// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Physics2D's inside: the Box2D world for bodies and solid colliders, a broad phase of every
// collider for trigger contacts and queries, the contact pairs and the layer matrix. Only the
// physics classes use it; the game goes through Physics2D, Collider and Rigidbody.
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/physics/RaycastHit.h"

namespace kelvora::platform {

class Collider;
class Object;
class Rigidbody;

class PhysicsWorld : private b2ContactFilter {
public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- Registration (colliders and bodies call these from OnEnable/OnDisable) ----
  void AddCollider(Collider& c);
  /// Ends the collider's contacts (exit reports, after the current dispatch when one runs).
  void RemoveCollider(Collider& c, bool report = true);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  /// A body's settings changed (type, gravity scale, rotation lock, simulated).
  void BodyChanged(Rigidbody& rb);
  Vector2 BodyVelocity(const Rigidbody& rb) const;
  void SetBodyVelocity(Rigidbody& rb, Vector2 v);
  float BodyAngularVelocity(const Rigidbody& rb) const;
  void SetBodyAngularVelocity(Rigidbody& rb, float degreesPerSecond);
  void MoveBody(Rigidbody& rb, Vector2 target);
  Vector2 BodyPosition(const Rigidbody& rb) const;

  // ---- World ----
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  int LayerMask(int layer) const;
  Vector2 gravity() const;
  void SetGravity(Vector2 g);

  /// One fixed step: sync, simulate, write back, contacts, dispatch.
  void Step(float dt);
  /// Pushes every transform change into the world (done before each step and query). Only the
  /// colliders whose transform, layer, outline, kind or body changed since are looked at.
  void Sync();
  /// A collider's outline or kind changed.
  void ColliderChanged(const Collider& c);

  // ---- Queries (call Sync first) ----
  enum class QueryShape { Point, Box, Circle };
  struct Query {
    QueryShape shape = QueryShape::Point;
    Vector2 a{}, b{};  // point, or box corners, or circle centre in a
    float radius = 0;
    int mask = -1;
  };
  std::vector<Collider*> Overlap(const Query& q, bool firstOnly);
  RaycastHit Raycast(Vector2 origin, Vector2 direction, float distance, int mask);
  RaycastHit Pick(Vector2 point, int mask);

  /// Delivers queued contact reports, unless a dispatch is running (that one picks them up).
  void FlushEvents();
  /// For tests and benchmarks: contacts currently touching.
  int TouchingContacts() const;

private:
  struct Slot;
  struct BodySlot;
  struct Pair {
    std::uint32_t a, b;
    bool touching = false;
    std::uint64_t stamp = 0;
  };
  struct Event {
    Object* selfObject;
    Collider* other;
    bool enter;
    bool skipDying;  // a collider going away: objects being destroyed hear nothing
  };
  friend struct PairCollector;
  friend struct OverlapCollector;
  friend struct RayCollector;

  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

  void SyncBodiesBeforeStep(float dt);
  void WriteBackBodies();
  void ResolveAttachments();
  void SyncSlot(std::uint32_t index, bool force);
  void Queue(std::uint32_t index);
  void SyncQueued();
  static void TransformChanged(void* watcher);
  void Unwatch(Slot& s);
  bool RebuildShapes(Slot& s, Vector2 scale);
  void UpdateFixtures(Slot& s, bool poseChanged);
  void DestroyFixtures(Slot& s);
  bool Participates(const Slot& s) const;
  void Leave(std::uint32_t index, bool report);
  void AddPair(std::uint32_t a, std::uint32_t b);
  void UpdateContacts();
  bool Touching(const Slot& a, const Slot& b) const;
  bool ShapesMeet(const Slot& s, const b2Shape& shape, const b2Transform& xf) const;
  void ReleaseSlot(std::uint32_t index, bool report);
  void QueueBoth(const Slot& a, const Slot& b, bool enter, bool skipDying);
  void EndContacts(std::uint32_t index, bool report);
  void MarkMoved(std::uint32_t index);
  int FindBody(const Collider& c) const;
  static void Deliver(Object& self, Collider& other, bool enter, bool skipDying);
  static std::uint64_t Key(std::uint32_t a, std::uint32_t b);
  void ErasePair(std::uint32_t a, std::uint32_t b);

  b2World world_;
  b2BroadPhase broadPhase_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<BodySlot> bodies_;
  std::vector<int> freeBodies_;
  std::unordered_map<std::uint64_t, Pair> pairs_;
  std::vector<std::uint64_t> newPairs_;
  std::vector<std::uint32_t> moved_;
  std::vector<std::uint32_t> queued_;
  std::vector<Event> events_;
  std::vector<std::uint32_t> pendingRelease_;
  std::uint32_t layerMask_[32];
  std::uint64_t nextSeq_ = 1;
  std::uint64_t stepStamp_ = 0;
  bool dispatching_ = false;
  bool attachmentsDirty_ = false;
  bool matrixChanged_ = false;
  float lastDt_ = 0.02f;
};

}  // namespace kelvora::platform
