#pragma once
// Collision world (no rigid-body dynamics): box, sphere and capsule colliders on game
// objects, queries against layer masks, and a capsule character mover.
// Collider shapes follow their object's world transform (position, rotation and
// scale). A disabled collider, or one on an inactive object, is never hit.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Tags.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

class Collider : public Component {
 public:
  /// Centre of the shape in the object's local space.
  Vec3 center{0.0f};
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~Collider() override;

  /// World-space bounds (min, max) of the shape, brought up to date with its object's
  /// transform. Both are zero while the collider is disabled or its object inactive.
  void GetBounds(Vec3& min, Vec3& max) const;

  // Implementation detail of the physics module.
  void* physicsHandle() const { return _handle; }
  void SetPhysicsHandle(void* h) { _handle = h; }

 protected:
  void* _handle = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};  // local size of the box
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // total, tip to tip
  int direction = 1;    // axis: 0 x, 1 y, 2 z
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
  Transform* transform() const;
};

class Physics {
 public:
  /// Nearest hit along the ray within maxDistance against colliders whose layer is in
  /// `layerMask` (by default every layer but "Ignore Raycast"). Triggers are hit when
  /// `hitTriggers` is set (the project setting; default true). A ray that starts inside
  /// a shape does not hit that shape.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      unsigned layerMask = Layers::DefaultRaycastMask);
  /// Whether any collider on a layer of `layerMask` overlaps the sphere.
  static bool CheckSphere(Vec3 center, float radius, unsigned layerMask = Layers::DefaultRaycastMask);
  /// Brings every collider's shape up to date with its object's transform. Queries do
  /// this themselves; it costs nothing when no transform changed since the last time.
  static void SyncTransforms();
  static bool queriesHitTriggers;
};

enum CollisionFlags : unsigned { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

/// A capsule moved only by Move: collides and slides against colliders, steps out of
/// overlaps first. Its own capsule is not a collider others hit.
class CharacterController : public Component {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  Vec3 center{0.0f};
  float skinWidth = 0.08f;
  float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
  float stepOffset = 0.3f;
  float minMoveDistance = 0.001f;

  /// Moves by `displacement` (world units) with collide-and-slide; returns what it touched.
  unsigned Move(Vec3 displacement);
  /// Touched the ground during the last Move.
  bool isGrounded() const { return (_flags & CollisionBelow) != 0; }
  /// Actual displacement of the last Move divided by that frame's time.
  Vec3 velocity() const { return _velocity; }
  unsigned collisionFlags() const { return _flags; }

 private:
  Vec3 _velocity{0.0f};
  unsigned _flags = CollisionNone;
};

}  // namespace engine
