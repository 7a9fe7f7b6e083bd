// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 2D physics on Box2D: the engine system that steps the world and reports trigger contacts, and
// the static helpers (queries, layer collision matrix, gravity) that reach the engine's current
// one. Add it once: engine.AddSystem(std::make_unique<Physics2D>()).
//
// Each fixed step: transforms moved since the last step are pushed into the world, the world
// steps, moving bodies are written back to their transforms, then contact begins and ends are
// collected and dispatched (enter once and exit once per contact) while the world is locked: a
// listener that switches a collider off or destroys an object takes effect after the dispatch.
//
// Layers are an object's physics layer (0 to 31). Masks hold one bit per layer; kAllLayers by
// default. Queries see triggers too, and the transforms as they stand when called.
// Returned Collider pointers stay valid until the end of the frame.
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/EngineSystem.h"

namespace kelvora::platform {

class Collider;
class PhysicsWorld;

class Physics2D : public EngineSystem {
public:
  static constexpr int kAllLayers = -1;

  Physics2D();
  ~Physics2D() override;

  /// The running engine's physics, or nullptr when there is no engine or it has none.
  static Physics2D* Current();
  PhysicsWorld& world() { return *world_; }

  // ---- Layer collision matrix (default: every layer meets every layer) ----
  /// Whether colliders on layers a and b meet (contacts and collisions). Both directions.
  static void SetLayerCollision(int a, int b, bool collide);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
  static bool GetIgnoreLayerCollision(int a, int b);
  /// The mask of the layers that `layer` meets.
  static int GetLayerCollisionMask(int layer);

  /// World units per second squared; (0, -9.81) by default.
  static Vector2 gravity();
  static void SetGravity(Vector2 g);

  // ---- Queries (first: the earliest-registered collider that matches) ----
  /// Colliders inside the rectangle with corners a and b (any two opposite corners).
  static Collider* OverlapArea(Vector2 a, Vector2 b, int mask = kAllLayers);
  static std::vector<Collider*> OverlapAreaAll(Vector2 a, Vector2 b, int mask = kAllLayers);
  /// Colliders whose outline contains the world point.
  static Collider* OverlapPoint(Vector2 point, int mask = kAllLayers);
  static std::vector<Collider*> OverlapPointAll(Vector2 point, int mask = kAllLayers);
  /// Colliders that meet the circle.
  static Collider* OverlapCircle(Vector2 center, float radius, int mask = kAllLayers);
  static std::vector<Collider*> OverlapCircleAll(Vector2 center, float radius, int mask = kAllLayers);
  /// The nearest collider along the ray (direction need not be unit length). A ray that starts
  /// inside a collider hits it at distance 0.
  static RaycastHit Raycast(Vector2 origin, Vector2 direction,
                            float distance = std::numeric_limits<float>::infinity(),
                            int mask = kAllLayers);
  /// The collider under a world point as the camera sees it: of those containing the point, the
  /// one nearest the camera (smallest z). Turn screen points into world points with the camera.
  static RaycastHit GetRayIntersection(Vector2 worldPoint, int mask = kAllLayers);

  void FixedStep(float dt) override;

private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace kelvora::platform
