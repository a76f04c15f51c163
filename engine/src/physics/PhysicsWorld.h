#pragma once
// The engine's collision world: one btCollisionWorld per Engine, holding a body for
// every enabled collider on an active object. Bodies mirror their object's world
// transform lazily: every query first calls Sync(), which does nothing while
// Transform::ChangeEpoch() has not moved since the last sync and otherwise refreshes
// only the bodies whose transform (or an ancestor) changed.
// Private to the physics module; no Bullet type leaves engine/src/physics.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace physics_detail {
inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace physics_detail

/// Mirror of one collider in the collision world. Owned by the world; the collider
/// points at it through its physics handle from first enable until it is destroyed.
struct ColliderBody {
  enum class Kind { Box, Sphere, Capsule };

  Collider* collider = nullptr;
  Kind kind = Kind::Box;
  int axis = 1;  // capsule axis: 0 x, 1 y, 2 z
  btCollisionObject object;
  btCollisionShape* shape = nullptr;  // built in place in shapeStorage
  void* shapeStorage = nullptr;
  // State last pushed to Bullet, compared on sync.
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 dims{0.0f};  // box half extents; sphere (r); capsule (r, half cylinder length)
  int layer = 0;
  int activeIndex = -1;  // slot in PhysicsWorld's active list; -1 while disabled
  // Disabled but still in Bullet's world, with filter group and mask 0 so that no
  // query sees it: enabling it again (the next spawn) costs no broadphase insert.
  bool parked = false;
};

/// One blocking hit of a capsule sweep.
struct SweepHit {
  float distance = 0.0f;  // along the sweep direction, world units
  Vec3 normal{0.0f};      // unit, pointing from the surface towards the capsule
  Collider* collider = nullptr;
};

/// One penetration of a capsule placed in the world.
struct Penetration {
  Vec3 normal{0.0f};   // unit direction that moves the capsule out
  float depth = 0.0f;  // > 0, world units
};

class PhysicsWorld : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The running engine's world, created on first use.
  static PhysicsWorld& Get();

  /// Whether Physics' queries hit trigger colliders (Physics::SetQueriesHitTriggers).
  bool queriesHitTriggers = true;

  /// Puts the collider's body into the world (making the body on first use).
  void Add(Collider* collider);
  /// Takes the collider's body out of every query; the body is kept (parked in
  /// Bullet's world) for a later Add.
  void Remove(Collider* collider);
  /// Removes and frees the body; the collider's handle is cleared.
  void Release(Collider* collider);

  /// Brings every body up to date with its object (pose, scale, layer, shape fields).
  /// Free when no transform changed and no collider was enabled since the last call;
  /// otherwise it recomputes only the bodies whose object moved, allocation-free. A
  /// shape field (size, radius, centre, ...) changed later is therefore picked up with
  /// the next change of that object's transform or a re-enable.
  void Sync();

  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask, bool hitTriggers);
  bool CheckSphere(Vec3 center, float radius, unsigned layerMask, bool hitTriggers);
  /// World bounds of an enabled collider's shape; false when it is not in the world.
  bool GetBounds(const Collider* collider, Vec3& min, Vec3& max);

  // Capsule queries of the character mover: an upright capsule (y axis) of `radius`
  // whose sphere centres are `halfCylinder` above and below `center`. Triggers,
  // objects marked for destruction and colliders on `ignore` never block it.
  /// Nearest surface met moving the capsule along `motion`, skipping surfaces the
  /// motion leaves (normal along the motion).
  bool SweepCapsule(float radius, float halfCylinder, Vec3 center, Vec3 motion, const GameObject* ignore,
                    SweepHit& hit);
  /// Penetrations of the capsule into colliders, at most `maxCount`; returns how many.
  int CapsulePenetrations(float radius, float halfCylinder, Vec3 center, const GameObject* ignore, Penetration* out,
                          int maxCount);

 private:
  struct BodyState {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 dims{0.0f};
    int axis = 1;
  };
  static BodyState ComputeState(const ColliderBody& body);
  static void BuildShape(ColliderBody& body, Vec3 dims, int axis);
  /// Gives the body the shape and pose of `s` where they differ; whether anything did.
  static bool ApplyState(ColliderBody& body, const BodyState& s);
  void SetQueryCapsule(float radius, float halfCylinder);
  /// Bodies whose broadphase bounds overlap [min, max], filtered; into _candidates.
  void GatherCandidates(const btVector3& min, const btVector3& max, unsigned layerMask, bool hitTriggers,
                        const GameObject* ignore);

  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  btDbvtBroadphase _broadphase;
  btCollisionWorld _world{&_dispatcher, &_broadphase, &_config};

  std::vector<std::unique_ptr<ColliderBody>> _bodies;  // every body, in or out of the world
  std::vector<ColliderBody*> _active;                  // bodies in the world
  std::vector<ColliderBody*> _candidates;              // scratch of overlap queries
  std::uint64_t _syncedEpoch = ~std::uint64_t{0};
  // A body was added since the last sync. Its fields may still be set right after
  // AddComponent (outside a scene builder OnEnable runs at once), so the next sync
  // re-reads every body even when no transform changed.
  bool _anyFresh = false;

  // Query shapes, reused so that queries never allocate.
  btSphereShape _querySphere{0.5f};
  btCollisionObject _sphereObject;
  btCapsuleShape _queryCapsule{0.5f, 1.0f};
  float _capsuleRadius = 0.5f;
  float _capsuleHalfCylinder = 0.5f;
  btCollisionObject _capsuleObject;
};

}  // namespace engine
