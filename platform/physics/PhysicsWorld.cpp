// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace kelvora::platform {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Stands in for longer and infinite rays, so that end points stay finite.
constexpr float kMaxRayLength = 1e5f;
constexpr std::uint32_t kNoSlot = 0xffffffffu;

// Broad-phase proxies carry the slot index in their user pointer instead of an address, because
// slots_ may move its elements when it grows. SlotOf reverses the cast.
void* SlotData(std::uint32_t index) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)); }
std::uint32_t SlotOf(void* data) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)); }
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
// Compares poses with a small tolerance. A body that moves and turns gives its colliders' relative
// poses slight round-off, and an exact test would rebuild their fixtures for that alone.
bool Near(const b2Transform& a, const b2Transform& b) {
  return std::fabs(a.p.x - b.p.x) < 1e-5f && std::fabs(a.p.y - b.p.y) < 1e-5f &&
         std::fabs(a.q.s - b.q.s) < 1e-6f && std::fabs(a.q.c - b.q.c) < 1e-6f;
}
b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
  }
  // Reached only by a value outside the enumerators.
  return b2_dynamicBody;
}
// Layer numbers are used as shift counts on 32-bit masks, so anything outside 0 to 31 has to be
// refused before the shift.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }
// A body takes part while simulated and awake (not dormant).
bool Simulated(const Rigidbody& rb) { return rb.simulated() && !rb.gameObject().dormantInHierarchy(); }
}  // namespace

// All that the world keeps for one registered collider. The index stays fixed while the slot is
// used and is recycled afterwards, so it serves as identity in proxies, fixtures and pair keys.
// The cached pose, scale and versions are what SyncSlot compares against to find out what changed.
struct PhysicsWorld::Slot {
  Collider* collider = nullptr;
  Object* object = nullptr;
  bool used = false;    // holds a registration (live, or waiting for its release)
  bool live = false;    // false once removal was asked for
  bool joined = false;  // taking part: its pose and outline are in the broad phase
  bool moved = false;   // pose, outline, layer or kind changed since the last contact update
  bool queued = false;  // waiting in the list of slots the next sync looks at
  Transform* watched = nullptr;  // the collider's transform, told to report its changes
  // Registration order. Slot indices are reused and cannot tell which collider came first, so
  // queries and ray ties sort by this.
  std::uint64_t seq = 0;
  int proxy = b2BroadPhase::e_nullProxy;

  bool hasShape = false;
  bool circle = false;
  bool axisBox = false;
  bool aabbExact = false;  // the tight box is the outline itself (unrotated rectangle)
  b2CircleShape circleShape;
  std::vector<b2PolygonShape> polys;
  b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
  b2AABB aabb{b2Vec2(0, 0), b2Vec2(0, 0)};
  b2AABB localBox{b2Vec2(0, 0), b2Vec2(0, 0)};  // axisBox: its bounds in the object frame, skin included
  b2Vec2 pos{0, 0};
  float rotDeg = 0;
  float z = 0;
  // NaN equals nothing, so the first comparison with a real scale reports a change.
  Vector2 scale{std::nanf(""), std::nanf("")};
  unsigned shapeVersion = 0;
  // Counts outline rebuilds. Fixtures remember the count they were built from in fixtureStamp, and
  // a difference means they are stale. The first rebuild makes this 1, so a fixtureStamp of 0
  // stands for no fixtures.
  unsigned geomStamp = 0;
  bool trigger = false;
  int layer = 0;

  int body = -1;  // attached Rigidbody's body slot
  // Static body for a solid collider that has no Rigidbody above it. The slot owns it, and
  // DestroyFixtures destroys it.
  b2Body* ownBody = nullptr;
  std::vector<b2Fixture*> fixtures;
  unsigned fixtureStamp = 0;
  // Body slot the fixtures hang on, or -1 when they are on ownBody or there are none.
  int fixtureBody = -1;
  // The collider's pose relative to the Rigidbody's body when the fixtures were made.
  b2Transform fixtureRel{b2Vec2(0, 0), b2Rot(0)};

  // Slots that share an entry in pairs_ with this one. Both sides list each other, and the lists
  // must change together with pairs_, or moved colliders would miss retests.
  std::vector<std::uint32_t> partners;

  int pieceCount() const { return !hasShape ? 0 : circle ? 1 : static_cast<int>(polys.size()); }
  // The index must be below pieceCount(). A circle is a single piece and ignores it.
  const b2Shape& piece(int i) const {
    if (circle) return circleShape;
    return polys[static_cast<size_t>(i)];
  }
};

// Ties a Rigidbody to its Box2D body. The written values are the last pose both sides agreed on: a
// transform that differs from them was moved from outside, and a body that differs was moved by
// the step. The angle is held in degrees and in radians, because converting back and forth is not
// exact.
struct PhysicsWorld::BodySlot {
  Rigidbody* rb = nullptr;
  b2Body* body = nullptr;
  b2Vec2 writtenPos{0, 0};
  float writtenRotDeg = 0;
  float writtenAngle = 0;
  bool hasTarget = false;
  b2Vec2 target{0, 0};
  bool restoreVelocity = false;
  b2Vec2 savedVelocity{0, 0};
};

// ---------------------------------------------------------------- broad-phase callbacks

struct PairCollector {
  // Receives the overlapping proxy pairs from the broad phase and hands them to
  // PhysicsWorld::AddPair as slot indices.
  PhysicsWorld* w;
  void AddPair(void* a, void* b) { w->AddPair(SlotOf(a), SlotOf(b)); }
};

struct OverlapCollector {
  const PhysicsWorld* w;
  std::vector<std::uint32_t>* out;
  bool QueryCallback(int32 proxy) {
    out->push_back(SlotOf(w->broadPhase_.GetUserData(proxy)));
    // True keeps the tree query going. Filtering is left to Overlap, which sees all candidates.
    return true;
  }
};

// Finds the nearest hit along a ray. The value returned to the broad phase shortens the remaining
// ray, so boxes beyond the best hit are not visited.
struct RayCollector {
  const PhysicsWorld* w;
  int mask;
  std::uint32_t best = kNoSlot;
  b2RayCastOutput bestOut{};
  float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
    std::uint32_t index = SlotOf(w->broadPhase_.GetUserData(proxy));
    const PhysicsWorld::Slot& s = w->slots_[index];
    // Returning the unchanged maxFraction skips this collider without shortening the ray.
    if (!s.live || !s.joined || !(static_cast<std::uint32_t>(mask) & (1u << s.layer))) return input.maxFraction;
    float clip = input.maxFraction;
    for (int i = 0; i < s.pieceCount(); ++i) {
      b2RayCastOutput out;
      b2RayCastInput in = input;
      // Later pieces are tested only as far as the closest hit so far.
      in.maxFraction = clip;
      if (s.piece(i).RayCast(&out, in, s.xf, 0) && out.fraction <= clip) {
        // Equal fractions go to the lower seq, so the tree's visiting order does not decide. If
        // colliders with seq 7 and 3 are both hit at 0.5, the one with 3 wins.
        bool better = best == kNoSlot || out.fraction < bestOut.fraction ||
                      (out.fraction == bestOut.fraction && s.seq < w->slots_[best].seq);
        if (better) {
          best = index;
          bestOut = out;
        }
        clip = out.fraction;
      }
    }
    return best == kNoSlot ? input.maxFraction : bestOut.fraction;
  }
};

// ---------------------------------------------------------------- set-up

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0.f, -9.81f)) {
  // The hook is a static function and carries no world, so TransformChanged finds the world
  // through each collider.
  Transform::SetWatchHook(&PhysicsWorld::TransformChanged);
  // Box2D asks ShouldCollide before it lets two fixtures make a contact.
  world_.SetContactFilter(this);
  std::fill(std::begin(layerMask_), std::end(layerMask_), 0xffffffffu);
}

// Colliders and bodies may outlive the world, so their back pointers are cleared. Later removal
// calls then return at their world_ check. Slots that are no longer live were detached by
// RemoveCollider already.
PhysicsWorld::~PhysicsWorld() {
  for (Slot& s : slots_)
    if (s.used && s.live && s.collider) {
      s.collider->world_ = nullptr;
      s.collider->slot_ = -1;
      Unwatch(s);
    }
  for (BodySlot& b : bodies_)
    if (b.rb) {
      b.rb->world_ = nullptr;
      b.rb->slot_ = -1;
    }
  world_.SetContactFilter(nullptr);
}

// Puts the smaller index in the high half, so both orders give one key: Key(5, 2) and Key(2, 5)
// are both (2 << 32) | 5.
std::uint64_t PhysicsWorld::Key(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

// ---------------------------------------------------------------- layers and gravity

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Warning("Physics2D: layer collision " + std::to_string(a) + ", " + std::to_string(b) +
                 " ignored: layers are 0 to 31");
    return;
  }
  // Both masks are changed to keep the matrix symmetric, since LayersCollide reads just one side.
  // Parting layers 3 and 5 clears bit 5 in layerMask_[3] and bit 3 in layerMask_[5].
  auto set = [collide](std::uint32_t& m, int bit) {
    if (collide) m |= 1u << bit;
    else m &= ~(1u << bit);
  };
  set(layerMask_[a], b);
  set(layerMask_[b], a);
  // No collider moved, so the next contact update has to be told to retest all pairs. Solid
  // contacts belong to Box2D, and Refilter below makes it ask ShouldCollide again.
  matrixChanged_ = true;
  for (Slot& s : slots_)
    for (b2Fixture* f : s.fixtures) f->Refilter();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (layerMask_[a] >> b) & 1u;
}

int PhysicsWorld::LayerMask(int layer) const {
  // A full mask becomes -1 as an int, which is the value of kAllLayers.
  return ValidLayer(layer) ? static_cast<int>(layerMask_[layer]) : 0;
}

Vector2 PhysicsWorld::gravity() const { return FromB2(world_.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 g) {
  world_.SetGravity(ToB2(g));
  // Sleeping bodies are not integrated and would ignore the new gravity until something woke them.
  for (BodySlot& b : bodies_)
    if (b.body) b.body->SetAwake(true);
}

// Filters solid contacts only, as triggers have no fixtures. Fixture user data holds the slot
// index plus one, hence the subtraction. Colliders of the same object do not collide with each
// other.
bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const Slot& a = slots_[fixtureA->GetUserData().pointer - 1];
  const Slot& b = slots_[fixtureB->GetUserData().pointer - 1];
  return a.object != b.object && LayersCollide(a.layer, b.layer);
}

// ---------------------------------------------------------------- colliders

int PhysicsWorld::FindBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (rb->world_ == this && rb->slot_ >= 0) return rb->slot_;
  return -1;
}

// Registers the collider without building anything. Shapes, proxy and fixtures come with the first
// SyncSlot, for which the slot is queued here.
void PhysicsWorld::AddCollider(Collider& c) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Taken after emplace_back, which may move the slots and would leave an earlier reference
  // dangling.
  Slot& s = slots_[index];
  s = Slot{};
  s.collider = &c;
  s.object = &c.gameObject();
  s.used = s.live = true;
  s.seq = nextSeq_++;
  s.body = FindBody(c);
  s.watched = &c.transform();
  // A transform has one watcher pointer, so colliders on the same transform form a list through
  // nextWatched_, and the newcomer becomes its head.
  c.nextWatched_ = static_cast<Collider*>(s.watched->watcher());
  s.watched->SetWatcher(&c);
  c.slot_ = static_cast<int>(index);
  c.world_ = this;
  Queue(index);
}

// Notes that the next sync must look at the slot. The flag keeps repeated changes from adding it
// twice, and slots being removed are ignored.
void PhysicsWorld::Queue(std::uint32_t index) {
  Slot& s = slots_[index];
  if (s.queued || !s.live) return;
  s.queued = true;
  queued_.push_back(index);
}

void PhysicsWorld::ColliderChanged(const Collider& c) {
  if (c.world_ == this && c.slot_ >= 0) Queue(static_cast<std::uint32_t>(c.slot_));
}

// Called with the head of a transform's watcher list; queues each collider on it with the world
// that holds it.
void PhysicsWorld::TransformChanged(void* watcher) {
  for (auto* c = static_cast<Collider*>(watcher); c; c = c->nextWatched_)
    if (c->world_) c->world_->ColliderChanged(*c);
}

void PhysicsWorld::Unwatch(Slot& s) {
  if (!s.watched) return;
  Collider* c = s.collider;
  // Removing the head changes the transform's pointer. Any other collider is cut out through its
  // predecessor, so the rest of the list keeps getting changes.
  if (s.watched->watcher() == c) {
    s.watched->SetWatcher(c->nextWatched_);
  } else {
    for (auto* p = static_cast<Collider*>(s.watched->watcher()); p; p = p->nextWatched_)
      if (p->nextWatched_ == c) {
        p->nextWatched_ = c->nextWatched_;
        break;
      }
  }
  c->nextWatched_ = nullptr;
  s.watched = nullptr;
}

void PhysicsWorld::SyncQueued() {
  while (!queued_.empty()) {
    std::vector<std::uint32_t> batch;
    // The batch is taken out first, so slots queued while it runs go into a fresh list and are
    // handled by the next round of the loop.
    batch.swap(queued_);
    // In slot order, as a sweep over every slot would go.
    std::sort(batch.begin(), batch.end());
    for (std::uint32_t i : batch) {
      // An index can be left over from a removed collider, or appear twice when its slot was
      // reused. The flag lets the first occurrence do the work and drops the others.
      if (!slots_[i].queued) continue;
      slots_[i].queued = false;
      SyncSlot(i, false);
    }
  }
}

// Detaches the collider at once, so a second call returns early. Without report the slot is
// released on the spot and no exits go out. With report the release goes through FlushEvents; if a
// dispatch is running, it waits until the events queued there are delivered.
void PhysicsWorld::RemoveCollider(Collider& c, bool report) {
  if (c.world_ != this || c.slot_ < 0) return;
  auto index = static_cast<std::uint32_t>(c.slot_);
  c.slot_ = -1;
  c.world_ = nullptr;
  slots_[index].live = false;
  slots_[index].queued = false;
  Unwatch(slots_[index]);
  if (!report) {
    ReleaseSlot(index, false);
    return;
  }
  pendingRelease_.push_back(index);
  FlushEvents();
}

void PhysicsWorld::ReleaseSlot(std::uint32_t index, bool report) {
  Slot& s = slots_[index];
  if (!s.used) return;
  // Must come before the reset below, because the exit events read the slot's collider and object.
  EndContacts(index, report);
  if (s.proxy != b2BroadPhase::e_nullProxy) broadPhase_.DestroyProxy(s.proxy);
  DestroyFixtures(s);
  s = Slot{};
  freeSlots_.push_back(index);
}

// Ends all pairs of one slot and, with report, queues exits for those that were touching. Both the
// map entry and the partner's back reference go, which keeps the lists symmetric.
void PhysicsWorld::EndContacts(std::uint32_t index, bool report) {
  std::vector<std::uint32_t> partners;
  partners.swap(slots_[index].partners);
  for (std::uint32_t other : partners) {
    auto it = pairs_.find(Key(index, other));
    if (it == pairs_.end()) continue;
    // The last argument marks exits caused by a collider leaving, which Deliver withholds from
    // objects that are being destroyed.
    if (it->second.touching && report) QueueBoth(slots_[index], slots_[other], false, true);
    pairs_.erase(it);
    auto& theirs = slots_[other].partners;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), index), theirs.end());
  }
}

void PhysicsWorld::ErasePair(std::uint32_t a, std::uint32_t b) {
  pairs_.erase(Key(a, b));
  auto& pa = slots_[a].partners;
  pa.erase(std::remove(pa.begin(), pa.end(), b), pa.end());
  auto& pb = slots_[b].partners;
  pb.erase(std::remove(pb.begin(), pb.end(), a), pb.end());
}

// A collider takes part if it is live and its object is not dormant. One attached to a Rigidbody
// also needs that body to be simulated.
bool PhysicsWorld::Participates(const Slot& s) const {
  if (!s.live || s.object->dormantInHierarchy()) return false;
  if (s.body < 0) return true;
  const BodySlot& b = bodies_[static_cast<size_t>(s.body)];
  return b.rb && Simulated(*b.rb);
}

// Takes the collider out of the simulation but keeps its registration and seq. With joined false,
// the next SyncSlot that finds it participating rebuilds it in full.
void PhysicsWorld::Leave(std::uint32_t index, bool report) {
  Slot& s = slots_[index];
  EndContacts(index, report);
  if (s.proxy != b2BroadPhase::e_nullProxy) broadPhase_.DestroyProxy(s.proxy);
  s.proxy = b2BroadPhase::e_nullProxy;
  DestroyFixtures(s);
  s.joined = false;
}

// Lists a slot once for the next UpdateContacts, which retests its pairs and clears the flag.
void PhysicsWorld::MarkMoved(std::uint32_t index) {
  Slot& s = slots_[index];
  if (s.moved) return;
  s.moved = true;
  moved_.push_back(index);
}

// Rebuilds the Box2D outline in the object's frame and returns whether anything usable came out. A
// false result leaves the collider registered but meeting nothing.
bool PhysicsWorld::RebuildShapes(Slot& s, Vector2 scale) {
  ColliderGeometry g;
  s.polys.clear();
  if (!s.collider->BuildGeometry(scale, g)) return false;
  s.circle = g.circle;
  s.axisBox = false;
  if (g.circle) {
    // Written as a negation so that a NaN radius is rejected too.
    if (!(g.radius >= ColliderGeometry::kMinExtent)) return false;
    s.circleShape.m_p = ToB2(g.center);
    s.circleShape.m_radius = g.radius;
    return true;
  }
  for (const auto& piece : g.pieces) {
    int n = static_cast<int>(piece.size());
    if (n < 3 || n > ColliderGeometry::kMaxPiecePoints) continue;
    float area = 0;
    bool shortEdge = false;
    b2Vec2 pts[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
      Vector2 p = piece[static_cast<size_t>(i)], q = piece[static_cast<size_t>((i + 1) % n)];
      // The shoelace sum gives twice the signed area: a unit square yields 2 counter-clockwise and
      // -2 clockwise. The test below therefore drops clockwise pieces along with flat ones.
      area += p.x * q.y - q.x * p.y;
      // Points closer than Box2D's slop would be welded by Set, which could leave too few corners
      // for a polygon.
      if ((q - p).Length() < b2_linearSlop) shortEdge = true;
      pts[i] = ToB2(p);
    }
    if (shortEdge || !(area > 1e-6f)) continue;  // Box2D cannot hold slivers
    b2PolygonShape poly;
    if (g.axisBox && g.pieces.size() == 1 && n == 4) {
      b2Vec2 lo = pts[0], hi = pts[0];
      for (int i = 1; i < 4; ++i) {
        lo = b2Min(lo, pts[i]);
        hi = b2Max(hi, pts[i]);
      }
      // SetAsBox takes half extents and a centre: corners (0, 0) and (2, 1) become 1, 0.5 and (1,
      // 0.5).
      poly.SetAsBox(0.5f * (hi.x - lo.x), 0.5f * (hi.y - lo.y), 0.5f * (lo + hi), 0.f);
      s.axisBox = true;
      const b2Vec2 skin(poly.m_radius, poly.m_radius);
      // Includes the polygon skin, as ComputeAABB would, so the shortcut for unrotated boxes in
      // SyncSlot gives matching bounds.
      s.localBox = {lo - skin, hi + skin};
    } else {
      poly.Set(pts, n);
    }
    s.polys.push_back(poly);
  }
  return !s.polys.empty();
}

// Brings one slot in line with its collider, transform and layer. It finds out what changed since
// the last sync and redoes just that: outline, pose and bounds, contact retests, then fixtures. A
// collider that stopped participating is taken out and its exits are queued.
void PhysicsWorld::SyncSlot(std::uint32_t index, bool force) {
  Slot& s = slots_[index];
  if (!s.live) return;
  if (!Participates(s)) {
    if (s.joined) Leave(index, true);
    return;
  }
  Collider& c = *s.collider;
  const Transform& t = c.transform();
  Vector3 p = t.position();
  float rot = t.rotation();
  Vector3 ls = t.lossyScale();
  Vector2 scale{ls.x, ls.y};
  s.z = p.z;

  bool kindChanged = false;
  if (!s.joined) {
    s.joined = true;
    // A joining collider has no proxy or fixtures, so everything is rebuilt even if the cached
    // values still match.
    force = true;
  }
  if (c.isTrigger_ != s.trigger) {
    s.trigger = c.isTrigger_;
    kindChanged = true;
  }
  int layer = s.object->layer();
  bool layerChanged = layer != s.layer;
  s.layer = layer;
  // The outline has the scale baked in, so a new scale means new shapes, while moving or turning
  // only changes xf.
  bool shapeChanged = force || c.shapeVersion_ != s.shapeVersion || !(scale == s.scale);
  bool poseChanged = shapeChanged || p.x != s.pos.x || p.y != s.pos.y || rot != s.rotDeg;

  if (shapeChanged) {
    s.shapeVersion = c.shapeVersion_;
    s.scale = scale;
    s.hasShape = RebuildShapes(s, scale);
    ++s.geomStamp;
  }
  if (poseChanged) {
    // MoveProxy uses the displacement to stretch the proxy's box along the motion, so that steady
    // movement needs fewer tree updates.
    b2Vec2 old = s.pos;
    s.pos = {p.x, p.y};
    s.rotDeg = rot;
    s.xf.Set(s.pos, rot * Mathf::Deg2Rad);
    if (s.hasShape && s.axisBox && rot == 0.f) {
      // Without rotation the bounds are just the local box shifted by the position.
      s.aabb = {s.pos + s.localBox.lowerBound, s.pos + s.localBox.upperBound};
      s.aabbExact = true;
    } else if (s.hasShape) {
      s.piece(0).ComputeAABB(&s.aabb, s.xf, 0);
      for (int i = 1; i < s.pieceCount(); ++i) {
        b2AABB bb;
        s.piece(i).ComputeAABB(&bb, s.xf, 0);
        s.aabb.Combine(bb);
      }
      // A rectangle turned by a multiple of 90 degrees still fills its bounds: the remainder is 0
      // for 270 but not for 45.
      s.aabbExact = s.axisBox && std::remainder(rot, 90.f) == 0.f;
    } else {
      s.aabb.lowerBound = s.aabb.upperBound = s.pos;  // an empty outline meets nothing
      s.aabbExact = false;
    }
    if (s.proxy == b2BroadPhase::e_nullProxy) s.proxy = broadPhase_.CreateProxy(s.aabb, SlotData(index));
    else broadPhase_.MoveProxy(s.proxy, s.aabb, s.pos - old);
  }
  // AddPair refuses pairs without a trigger, and the broad phase does not offer an unmoved proxy
  // again. Touching it brings those pairs back once the collider has become a trigger. A layer
  // change needs no touch, since AddPair ignores layers and Touching checks them.
  if (kindChanged && s.proxy != b2BroadPhase::e_nullProxy) broadPhase_.TouchProxy(s.proxy);
  if (poseChanged || kindChanged || layerChanged) MarkMoved(index);
  if (layerChanged)
    for (b2Fixture* f : s.fixtures) f->Refilter();

  // Triggers get no fixtures. Their contacts come from the pairs kept here, so Box2D never pushes
  // against them.
  if (s.trigger || !s.hasShape) {
    if (!s.fixtures.empty() || s.ownBody) DestroyFixtures(s);
  } else {
    // Called even when the collider's pose is unchanged, because its Rigidbody may have moved
    // relative to it.
    UpdateFixtures(s, poseChanged);
  }
}

// Puts a solid collider's fixtures on the right body: its own static one, or that of its
// Rigidbody. Fixtures are rebuilt when the outline, the body or the relative pose changed, as
// Box2D shapes are fixed once attached.
void PhysicsWorld::UpdateFixtures(Slot& s, bool poseChanged) {
  const auto index = static_cast<std::uintptr_t>(&s - slots_.data());
  auto addFixtures = [&](b2Body* body, const b2Transform& rel) {
    for (int i = 0; i < s.pieceCount(); ++i) {
      b2FixtureDef def;
      def.density = 1;
      def.friction = 0.4f;
      // The offset by one keeps slot 0 apart from Box2D's default user data of zero. ShouldCollide
      // takes it off again.
      def.userData.pointer = index + 1;
      b2CircleShape circle;
      b2PolygonShape poly;
      if (s.circle) {
        circle = s.circleShape;
        circle.m_p = b2Mul(rel, s.circleShape.m_p);
        def.shape = &circle;
      } else {
        const b2PolygonShape& src = s.polys[static_cast<size_t>(i)];
        b2Vec2 pts[b2_maxPolygonVertices];
        // Box2D wants fixture points in the body's frame, so the collider's relative pose is
        // applied to each corner.
        for (int k = 0; k < src.m_count; ++k) pts[k] = b2Mul(rel, src.m_vertices[k]);
        poly.Set(pts, src.m_count);
        def.shape = &poly;
      }
      s.fixtures.push_back(body->CreateFixture(&def));
    }
  };
  if (s.body < 0) {
    // These fixtures still hang on a Rigidbody's body and have to go before the collider gets its
    // own.
    if (s.fixtureBody >= 0) DestroyFixtures(s);
    if (!s.ownBody) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = s.xf.p;
      def.angle = s.xf.q.GetAngle();
      s.ownBody = world_.CreateBody(&def);
      s.fixtureStamp = 0;
    } else if (poseChanged) {
      // Moving the static body carries its fixtures along, so a pure pose change needs no rebuild.
      s.ownBody->SetTransform(s.xf.p, s.xf.q.GetAngle());
    }
    if (s.fixtureStamp != s.geomStamp || s.fixtures.empty()) {
      for (b2Fixture* f : s.fixtures) s.ownBody->DestroyFixture(f);
      s.fixtures.clear();
      b2Transform identity;
      identity.SetIdentity();
      addFixtures(s.ownBody, identity);
      s.fixtureStamp = s.geomStamp;
      s.fixtureBody = -1;
    }
    return;
  }
  if (s.ownBody) DestroyFixtures(s);
  b2Body* body = bodies_[static_cast<size_t>(s.body)].body;
  // The collider's pose seen from the body. With no rotation, a body at (3, 0) and a collider at
  // (5, 1) give (2, 1).
  b2Transform rel = b2MulT(body->GetTransform(), s.xf);
  if (s.fixtures.empty() || s.fixtureBody != s.body || s.fixtureStamp != s.geomStamp ||
      !Near(rel, s.fixtureRel)) {
    DestroyFixtures(s);
    addFixtures(body, rel);
    s.fixtureStamp = s.geomStamp;
    s.fixtureBody = s.body;
    s.fixtureRel = rel;
  }
}

// Removes the slot's fixtures from whichever body holds them, and its own static body if there is
// one. The reset stamp and body make the next UpdateFixtures build anew.
void PhysicsWorld::DestroyFixtures(Slot& s) {
  for (b2Fixture* f : s.fixtures) f->GetBody()->DestroyFixture(f);
  s.fixtures.clear();
  if (s.ownBody) world_.DestroyBody(s.ownBody);
  s.ownBody = nullptr;
  s.fixtureBody = -1;
  s.fixtureStamp = 0;
}

// Looks up each live collider's Rigidbody again after bodies were added or removed, and detaches
// those whose answer changed.
void PhysicsWorld::ResolveAttachments() {
  attachmentsDirty_ = false;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.live) continue;
    int body = FindBody(*s.collider);
    if (body == s.body) continue;
    // Has to happen while the fixtures' old body is still known to exist and before s.body
    // changes.
    DestroyFixtures(s);
    s.body = body;
    // AddPair refuses two colliders on one body. After the attachment changed, such a pair may
    // count, so the broad phase must offer it again; MarkMoved retests the pairs already known.
    if (s.proxy != b2BroadPhase::e_nullProxy) broadPhase_.TouchProxy(s.proxy);
    MarkMoved(i);
    Queue(i);
  }
}

// Carries outside changes into the world in a fixed order: attachments, then bodies, then
// colliders. UpdateFixtures measures a collider against its body's transform, so the bodies must
// be in place first.
void PhysicsWorld::Sync() {
  if (attachmentsDirty_) ResolveAttachments();
  for (BodySlot& b : bodies_) {
    if (!b.rb) continue;
    const Transform& t = b.rb->transform();
    Vector3 p = t.position();
    float rot = t.rotation();
    // An exact comparison works because WriteBackBodies stores the very values it leaves in the
    // transform. Any difference means the transform was moved from outside.
    if (p.x != b.writtenPos.x || p.y != b.writtenPos.y || rot != b.writtenRotDeg) {
      b.body->SetTransform({p.x, p.y}, rot * Mathf::Deg2Rad);
      b.body->SetAwake(true);
      b.writtenPos = {p.x, p.y};
      b.writtenRotDeg = rot;
      b.writtenAngle = b.body->GetAngle();
    }
  }
  SyncQueued();
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::AddBody(Rigidbody& rb) {
  int index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
  }
  BodySlot& b = bodies_[static_cast<size_t>(index)];
  b = BodySlot{};
  const Transform& t = rb.transform();
  Vector3 p = t.position();
  b2BodyDef def;
  def.type = ToB2(rb.type_);
  def.position = {p.x, p.y};
  def.angle = t.rotation() * Mathf::Deg2Rad;
  def.gravityScale = rb.gravityScale_;
  def.linearDamping = rb.linearDrag_;
  def.fixedRotation = rb.freezeRotation_;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
  def.enabled = Simulated(rb);
  b.rb = &rb;
  b.body = world_.CreateBody(&def);
  b.writtenPos = def.position;
  b.writtenRotDeg = t.rotation();
  b.writtenAngle = def.angle;
  rb.slot_ = index;
  rb.world_ = this;
  // Colliders on this object or below it may now belong to this body. The next Sync finds them.
  attachmentsDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.world_ != this || rb.slot_ < 0) return;
  const int index = rb.slot_;
  BodySlot& b = bodies_[static_cast<size_t>(index)];
  // Saves the velocities in the component, from where AddBody takes them if it is registered
  // again.
  rb.velocity_ = FromB2(b.body->GetLinearVelocity());
  rb.angularVelocity_ = b.body->GetAngularVelocity() * Mathf::Rad2Deg;
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (Slot& s = slots_[i]; s.used && s.body == index) {
      // Destroying a Box2D body frees its fixtures too, so the slots must let go of them first or
      // they would keep dangling pointers. Slots awaiting release are included for the same
      // reason.
      DestroyFixtures(s);
      s.body = -1;
      Queue(i);
    }
  world_.DestroyBody(b.body);
  b = BodySlot{};
  freeBodies_.push_back(index);
  rb.slot_ = -1;
  rb.world_ = nullptr;
  attachmentsDirty_ = true;
}

// Pushes the component's settings to its body and queues the attached colliders. When the body is
// no longer simulated, they leave at once instead of at the next sync.
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
  if (rb.world_ != this || rb.slot_ < 0) return;
  b2Body* body = bodies_[static_cast<size_t>(rb.slot_)].body;
  if (body->GetType() != ToB2(rb.type_)) body->SetType(ToB2(rb.type_));
  body->SetGravityScale(rb.gravityScale_);
  body->SetLinearDamping(rb.linearDrag_);
  body->SetFixedRotation(rb.freezeRotation_);
  const bool simulated = Simulated(rb);
  if (body->IsEnabled() != simulated) body->SetEnabled(simulated);
  body->SetAwake(true);
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live && slots_[i].body == rb.slot_) Queue(i);
  if (!simulated) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live && slots_[i].joined && slots_[i].body == rb.slot_) Leave(i, true);
    // Flushed after the loop, so listeners run when all attached colliders have left.
    FlushEvents();
  }
}

// This and the accessors below index bodies_ by slot_ without a check, so the Rigidbody must be
// registered. Angular values are degrees outside and radians in Box2D.
Vector2 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
  return FromB2(bodies_[static_cast<size_t>(rb.slot_)].body->GetLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, Vector2 v) {
  b2Body* body = bodies_[static_cast<size_t>(rb.slot_)].body;
  body->SetLinearVelocity(ToB2(v));
  // A sleeping body would not act on its new velocity.
  body->SetAwake(true);
}

float PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
  return bodies_[static_cast<size_t>(rb.slot_)].body->GetAngularVelocity() * Mathf::Rad2Deg;
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, float degreesPerSecond) {
  b2Body* body = bodies_[static_cast<size_t>(rb.slot_)].body;
  body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
  body->SetAwake(true);
}

// Records the target for the next step and moves nothing yet. Of several calls before a step, the
// last one counts.
void PhysicsWorld::MoveBody(Rigidbody& rb, Vector2 target) {
  BodySlot& b = bodies_[static_cast<size_t>(rb.slot_)];
  b.hasTarget = true;
  b.target = ToB2(target);
}

Vector2 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
  return FromB2(bodies_[static_cast<size_t>(rb.slot_)].body->GetPosition());
}

void PhysicsWorld::SyncBodiesBeforeStep(float dt) {
  for (BodySlot& b : bodies_) {
    if (!b.rb) continue;
    if (b.body->GetType() == b2_dynamicBody && b.body->GetMass() == 0.f) {
      // Box2D leaves a body without solid colliders massless, and gravity acts through mass.
      b2MassData unit;
      // Checked before each step, because Box2D recomputes the mass when fixtures change and would
      // take it away again.
      unit.mass = 1;
      unit.center.SetZero();
      unit.I = 0;
      b.body->SetMassData(&unit);
    }
    if (!b.hasTarget) continue;
    b.hasTarget = false;
    // Static bodies are not moved by velocity, so they are placed directly.
    if (b.body->GetType() == b2_staticBody) {
      b.body->SetTransform(b.target, b.body->GetAngle());
      continue;
    }
    // The target is reached by velocity, so the body can meet others on its way. The body's own
    // velocity is kept aside and put back by WriteBackBodies.
    b.savedVelocity = b.body->GetLinearVelocity();
    b.restoreVelocity = true;
    // The speed that covers the gap in one step: 0.1 units with a dt of 0.02 gives 5 units per
    // second.
    b.body->SetLinearVelocity((1.f / dt) * (b.target - b.body->GetPosition()));
    b.body->SetAwake(true);
  }
}

// Copies poses that the step changed to the transforms, and undoes the temporary velocity of a
// move to a target.
void PhysicsWorld::WriteBackBodies() {
  for (BodySlot& b : bodies_) {
    if (!b.rb) continue;
    if (b.restoreVelocity) {
      b.body->SetLinearVelocity(b.savedVelocity);
      b.restoreVelocity = false;
    }
    if (!b.body->IsEnabled()) continue;
    b2Vec2 p = b.body->GetPosition();
    float angle = b.body->GetAngle();
    // Resting bodies leave their transforms alone, so their colliders are not queued for nothing.
    if (p == b.writtenPos && angle == b.writtenAngle) continue;
    Transform& t = b.rb->transform();
    // Box2D knows no z, so the transform's own is kept.
    t.SetPosition({p.x, p.y, t.position().z});
    // Rotation is written only when it changed, which spares an unturned object the rounding from
    // degrees to radians and back.
    if (angle != b.writtenAngle) t.SetRotation(angle * Mathf::Rad2Deg);
    b.writtenPos = p;
    b.writtenAngle = angle;
    // Read back from the transform, so the next Sync compares against what it actually reports.
    b.writtenRotDeg = t.rotation();
  }
}

// ---------------------------------------------------------------- the step and contacts

void PhysicsWorld::Step(float dt) {
  lastDt_ = dt;
  Sync();
  SyncBodiesBeforeStep(dt);
  // Without bodies there are only static colliders, which Box2D would not move.
  if (!bodies_.empty()) world_.Step(dt, kVelocityIterations, kPositionIterations);
  WriteBackBodies();  // moved transforms queue their colliders
  SyncQueued();
  // Must follow the second sync, so that trigger contacts are judged by the poses after the step.
  UpdateContacts();
  FlushEvents();
}

// Records a pair that the broad phase found close together, if at least one side is a trigger and
// they belong to different objects and bodies. It is not a contact yet: UpdateContacts decides
// that.
void PhysicsWorld::AddPair(std::uint32_t a, std::uint32_t b) {
  if (a == b) return;
  const Slot& sa = slots_[a];
  const Slot& sb = slots_[b];
  if (!sa.live || !sb.live || !(sa.trigger || sb.trigger)) return;
  if (sa.object == sb.object || (sa.body >= 0 && sa.body == sb.body)) return;
  auto [it, inserted] = pairs_.try_emplace(Key(a, b), Pair{std::min(a, b), std::max(a, b)});
  // The broad phase may report a known pair again after a proxy moved. Its entry and its touching
  // state have to stay.
  if (!inserted) return;
  slots_[a].partners.push_back(b);
  slots_[b].partners.push_back(a);
  newPairs_.push_back(it->first);
}

bool PhysicsWorld::ShapesMeet(const Slot& s, const b2Shape& shape, const b2Transform& xf) const {
  for (int i = 0; i < s.pieceCount(); ++i)
    if (b2TestOverlap(&s.piece(i), 0, &shape, 0, s.xf, xf)) return true;
  return false;
}

// The exact contact test, with cheap checks before costly ones: kind and ownership, layers, tight
// bounds, then piece against piece.
bool PhysicsWorld::Touching(const Slot& a, const Slot& b) const {
  if (!a.live || !b.live || !a.hasShape || !b.hasShape || !(a.trigger || b.trigger)) return false;
  if (a.object == b.object || (a.body >= 0 && a.body == b.body)) return false;
  if (!LayersCollide(a.layer, b.layer) || !b2TestOverlap(a.aabb, b.aabb)) return false;
  // Both outlines fill their bounds, so the overlap of the bounds is already the answer.
  if (a.aabbExact && b.aabbExact) return true;
  for (int i = 0; i < b.pieceCount(); ++i)
    if (ShapesMeet(a, b.piece(i), b.xf)) return true;
  return false;
}

// Finds which trigger pairs began or stopped touching since the last update and queues the
// reports. It retests new pairs and those of moved colliders; the others cannot have changed,
// unless the layer matrix did.
void PhysicsWorld::UpdateContacts() {
  ++stepStamp_;
  newPairs_.clear();
  PairCollector collector{this};
  broadPhase_.UpdatePairs(&collector);

  std::vector<std::uint64_t> candidates;
  candidates.swap(newPairs_);
  if (matrixChanged_) {
    for (auto& [key, pair] : pairs_) candidates.push_back(key);
    matrixChanged_ = false;
  } else {
    for (std::uint32_t index : moved_)
      for (std::uint32_t other : slots_[index].partners) candidates.push_back(Key(index, other));
  }
  for (std::uint32_t index : moved_) slots_[index].moved = false;
  moved_.clear();

  for (std::uint64_t key : candidates) {
    auto it = pairs_.find(key);
    // A pair is listed twice when both its colliders moved. The stamp lets it be tested once per
    // update.
    if (it == pairs_.end() || it->second.stamp == stepStamp_) continue;
    Pair& pair = it->second;
    pair.stamp = stepStamp_;
    const Slot& a = slots_[pair.a];
    const Slot& b = slots_[pair.b];
    // The enlarged proxy boxes have parted, so the pair is dropped. The broad phase reports it
    // afresh if they come close again.
    if (!broadPhase_.TestOverlap(a.proxy, b.proxy)) {
      if (pair.touching) QueueBoth(a, b, false, false);
      ErasePair(pair.a, pair.b);
      continue;
    }
    bool now = Touching(a, b);
    // Only a change is reported, which gives one enter and one exit per contact.
    if (now != pair.touching) {
      pair.touching = now;
      QueueBoth(a, b, now, false);
    }
  }
}

// One contact makes two events: each object hears about the other's collider.
void PhysicsWorld::QueueBoth(const Slot& a, const Slot& b, bool enter, bool skipDying) {
  events_.push_back({a.object, b.collider, enter, skipDying});
  events_.push_back({b.object, a.collider, enter, skipDying});
}

// Passes one event to the active and enabled components of an object, leaving out a dying object
// if the event asks for that.
void PhysicsWorld::Deliver(Object& self, Collider& other, bool enter, bool skipDying) {
  if (skipDying && self.destroyPending()) return;
  // By index: a listener may add components to the object.
  for (size_t i = 0; i < self.components().size(); ++i) {
    Component& c = *self.components()[i];
    if (!c.isActiveAndEnabled()) continue;
    if (enter) ComponentAccess::TriggerEnter(c, other);
    else ComponentAccess::TriggerExit(c, other);
  }
}

// Delivers queued events and then releases removed colliders. A release can queue further exits,
// so the two alternate until nothing is left. A nested call returns at once and leaves its work to
// the outer loop.
void PhysicsWorld::FlushEvents() {
  if (dispatching_) return;  // the running dispatch picks new work up
  dispatching_ = true;
  for (;;) {
    for (size_t i = 0; i < events_.size(); ++i) {
      // Copied, because a listener may queue events and make the vector move. Indexing up to the
      // current size also picks those up.
      Event e = events_[i];
      Deliver(*e.selfObject, *e.other, e.enter, e.skipDying);
    }
    events_.clear();
    if (pendingRelease_.empty()) break;
    std::vector<std::uint32_t> release;
    release.swap(pendingRelease_);
    for (std::uint32_t index : release) ReleaseSlot(index, true);
  }
  dispatching_ = false;
}

int PhysicsWorld::TouchingContacts() const {
  return static_cast<int>(std::count_if(pairs_.begin(), pairs_.end(),
                                        [](auto& p) { return p.second.touching; }));
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsWorld::Overlap(const Query& q, bool firstOnly) {
  b2PolygonShape box;
  b2CircleShape circle;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB range{ToB2(q.a), ToB2(q.a)};
  b2Vec2 point = ToB2(q.a);
  // Stays null for a point, which is tested by containment. Boxes and circles without size fall
  // back to that as well.
  const b2Shape* shape = nullptr;
  switch (q.shape) {
    case QueryShape::Point:
      range.lowerBound = range.upperBound = point;
      break;
    case QueryShape::Box: {
      b2Vec2 lo = b2Min(ToB2(q.a), ToB2(q.b)), hi = b2Max(ToB2(q.a), ToB2(q.b));
      range.lowerBound = lo;
      range.upperBound = hi;
      b2Vec2 half = 0.5f * (hi - lo);
      if (half.x < ColliderGeometry::kMinExtent || half.y < ColliderGeometry::kMinExtent) {
        if (half.x < ColliderGeometry::kMinExtent && half.y < ColliderGeometry::kMinExtent) {
          point = 0.5f * (lo + hi);  // a rectangle with no area: its point
          break;
        }
        // A thin rectangle is widened enough for Box2D: corners (0, 0) and (4, 0) give half
        // extents (2, 0.0025).
        half = b2Max(half, b2Vec2(ColliderGeometry::kMinExtent, ColliderGeometry::kMinExtent));
      }
      box.SetAsBox(half.x, half.y, 0.5f * (lo + hi), 0.f);
      // Drops the polygon skin, so the query area does not reach past its corners.
      box.m_radius = 0;
      shape = &box;
      break;
    }
    case QueryShape::Circle:
      circle.m_p = point;
      // A negative radius counts as zero, which turns the query into a point test.
      circle.m_radius = std::max(q.radius, 0.f);
      range.lowerBound = point - b2Vec2(circle.m_radius, circle.m_radius);
      range.upperBound = point + b2Vec2(circle.m_radius, circle.m_radius);
      if (circle.m_radius > 0) shape = &circle;
      break;
  }
  std::vector<std::uint32_t> found;
  OverlapCollector collector{this, &found};
  broadPhase_.Query(&collector, range);
  std::vector<const Slot*> hits;
  for (std::uint32_t index : found) {
    const Slot& s = slots_[index];
    if (!s.live || !s.joined || !s.hasShape) continue;
    if (!(static_cast<std::uint32_t>(q.mask) & (1u << s.layer))) continue;
    // Proxy boxes are larger than the colliders, so the tight bounds sort out near misses before
    // the exact test.
    if (!b2TestOverlap(s.aabb, range)) continue;
    bool hit = false;
    if (shape) {
      hit = ShapesMeet(s, *shape, identity);
    } else {
      for (int i = 0; i < s.pieceCount() && !hit; ++i) hit = s.piece(i).TestPoint(s.xf, point);
    }
    if (hit) hits.push_back(&s);
  }
  // The tree yields candidates in no useful order. Sorting by seq makes the first result the
  // earliest registered.
  std::sort(hits.begin(), hits.end(), [](const Slot* a, const Slot* b) { return a->seq < b->seq; });
  std::vector<Collider*> out;
  for (const Slot* s : hits) {
    out.push_back(s->collider);
    if (firstOnly) break;
  }
  return out;
}

// Returns the nearest hit along the ray. A collider that contains the origin is looked for first,
// because Box2D's shape ray casts do not report a hit from inside.
RaycastHit PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int mask) {
  RaycastHit hit;
  Vector2 dir = direction.Normalized();
  if (dir.SquaredLength() == 0.f) {
    Log::Warning("Physics2D: Raycast with a zero direction hits nothing");
    return hit;
  }
  if (!(distance >= 0.f)) distance = 0.f;  // also NaN
  // The default distance is infinite and would make p2 non-finite.
  distance = std::min(distance, kMaxRayLength);
  Query start;
  start.a = origin;
  start.mask = mask;
  if (auto inside = Overlap(start, true); !inside.empty()) {
    hit.collider = inside.front();
    hit.point = origin;
    hit.normal = -dir;
    return hit;
  }
  if (distance <= 0.f) return hit;
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(origin + dir * distance);
  input.maxFraction = 1.f;
  RayCollector collector{this, mask};
  broadPhase_.RayCast(&collector, input);
  if (collector.best == kNoSlot) return hit;
  hit.collider = slots_[collector.best].collider;
  // The fraction refers to the capped length. With distance 10, a fraction of 0.25 means 2.5
  // units; with the infinite default, a hit 5 units away has 0.00005.
  hit.fraction = collector.bestOut.fraction;
  hit.distance = hit.fraction * distance;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromB2(collector.bestOut.normal);
  return hit;
}

// Chooses the smallest z among the colliders at a point. The depths were cached by SyncSlot, so
// they are as recent as the last sync.
RaycastHit PhysicsWorld::Pick(Vector2 point, int mask) {
  Query q;
  q.a = point;
  q.mask = mask;
  RaycastHit hit;
  float bestZ = 0;
  for (Collider* c : Overlap(q, false)) {  // in registration order: ties keep the earliest
    float z = slots_[static_cast<size_t>(c->slot_)].z;
    if (!hit.collider || z < bestZ) {
      hit.collider = c;
      bestZ = z;
    }
  }
  // Set on a miss too, so callers should look at the collider to tell whether anything was hit.
  hit.point = point;
  return hit;
}

}  // namespace kelvora::platform
