/*
 * Mirrors enabled colliders as Bullet collision objects and answers ray, sphere and capsule
 * queries against them; no simulation is stepped here. Add computes a body's shape and pose,
 * Remove parks it in the broadphase with its filters cleared, and Release takes it out and frees
 * it. Queries first call Sync, which brings bodies up to date with their transforms. They also
 * share one candidate list and reusable query shapes, so two queries must not overlap in time.
 */
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Shapes thinner than this confuse Bullet's margins; world units.
constexpr float MIN_EXTENT = 1e-4f;
// A sweep hit whose normal is within this cosine of facing along the motion does
// not block it (the capsule is leaving or grazing that surface).
constexpr float ALONG_MOTION_COS = 1e-3f;

constexpr std::size_t SHAPE_STORAGE = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                                sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});

// Layer 5 gives 32. The shift is done unsigned so that layer 31 is well defined; layers must stay
// within 0 to 31.
int LayerGroup(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }

// Relies on the user pointer that Add stores in a body's object, so it must be given an object
// that Add has set up.
ColliderBody* BodyOf(const btCollisionObject* object) { return static_cast<ColliderBody*>(object->getUserPointer()); }
ColliderBody* BodyOf(const btBroadphaseProxy* proxy) {
  return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

/// Whether the body's collider may take part in a query.
bool Queryable(const ColliderBody& body, unsigned layerMask, bool hitTriggers, const GameObject* ignore) {
  const Collider& c = *body.collider;
  const GameObject* g = c.gameObject();
  if (((layerMask >> static_cast<unsigned>(g->layer())) & 1u) == 0) return false;
  if (!hitTriggers && c.isTrigger) return false;
  if (g->isDestroyMarked()) return false;  // still in the world until the end of the frame
  return g != ignore;
}

// The shape was built by placement new in aligned storage, so its destructor and the release of
// the memory are separate steps. Both pointers are cleared, which makes a second call harmless.
void FreeShape(ColliderBody& body) {
  if (!body.shape) return;
  body.shape->~btCollisionShape();
  btAlignedFree(body.shapeStorage);
  body.shape = nullptr;
  body.shapeStorage = nullptr;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  _sphereObject.setCollisionShape(&_querySphere);
  _capsuleObject.setCollisionShape(&_queryCapsule);
  _active.reserve(64);
  _candidates.reserve(64);
  _bodies.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
  // A body in Bullet's world is either active or parked, so this loop and the parked test below
  // take each object out once. That happens before its shape is freed.
  for (ColliderBody* body : _active) _world.removeCollisionObject(&body->object);
  _active.clear();
  for (auto& body : _bodies) {
    if (body->parked) _world.removeCollisionObject(&body->object);
    // A collider may outlive the world; with its handle cleared, its destructor finds nothing to
    // release.
    body->collider->SetPhysicsHandle(nullptr);
    FreeShape(*body);
  }
  _bodies.clear();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().Service<PhysicsWorld>(); }

// ---------------------------------------------------------------- bodies

PhysicsWorld::BodyState PhysicsWorld::ComputeState(const ColliderBody& body) {
  const Collider& c = *body.collider;
  const Transform& t = c.transform();
  const Vec3 scale = glm::abs(t.lossyScale());
  BodyState s;
  s.rotation = t.rotation();
  s.position = t.TransformPoint(c.center);
  switch (body.kind) {
    case ColliderBody::Kind::Box: {
      const Vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size) * scale * 0.5f;
      s.dims = glm::max(half, Vec3(MIN_EXTENT));
      break;
    }
    case ColliderBody::Kind::Sphere: {
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3)
      // becomes 1.5.
      const float r = std::abs(static_cast<const SphereCollider&>(c).radius) * std::max({scale.x, scale.y, scale.z});
      s.dims = Vec3(std::max(r, MIN_EXTENT), 0.0f, 0.0f);
      break;
    }
    case ColliderBody::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      assert(capsule.direction >= 0 && capsule.direction <= 2 && "CapsuleCollider direction is 0, 1 or 2");
      const int a = std::clamp(capsule.direction, 0, 2);
      // Takes the larger scale of the two axes across the capsule; for direction 1 (y) those are z
      // and x.
      const float radial = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
      const float r = std::max(std::abs(capsule.radius) * radial, MIN_EXTENT);
      // The height includes both caps, so it cannot go below two radii. At scale 1, radius 0.5 and
      // height 2 give a half cylinder of 0.5, while height 0.5 is raised to 1 and leaves a plain
      // sphere.
      const float total = std::max(std::abs(capsule.height) * scale[a], 2.0f * r);
      s.dims = Vec3(r, 0.5f * total - r, 0.0f);
      s.axis = a;
      break;
    }
  }
  return s;
}

// What dims holds depends on the kind: half extents for a box, the radius in x for a sphere, and
// radius and half cylinder in x and y for a capsule. The values are recorded so that ApplyState
// can tell when a rebuild is needed.
void PhysicsWorld::BuildShape(ColliderBody& body, Vec3 dims, int axis) {
  // Every kind fits the one storage block, so a rebuild never allocates.
  if (body.shape) {
    body.shape->~btCollisionShape();
  } else {
    body.shapeStorage = btAlignedAlloc(SHAPE_STORAGE, 16);
  }
  void* where = body.shapeStorage;
  switch (body.kind) {
    case ColliderBody::Kind::Box:
      body.shape = ::new (where) btBoxShape(ToBt(dims));
      break;
    case ColliderBody::Kind::Sphere:
      body.shape = ::new (where) btSphereShape(dims.x);
      break;
    case ColliderBody::Kind::Capsule:
      // Bullet's capsule height is the distance between the two sphere centres.
      if (axis == 0)
        body.shape = ::new (where) btCapsuleShapeX(dims.x, 2.0f * dims.y);
      else if (axis == 2)
        body.shape = ::new (where) btCapsuleShapeZ(dims.x, 2.0f * dims.y);
      else
        body.shape = ::new (where) btCapsuleShape(dims.x, 2.0f * dims.y);
      break;
  }
  body.dims = dims;
  body.axis = axis;
  body.object.setCollisionShape(body.shape);
}

// Writes only what differs from the last applied state. A true result means the broadphase box is
// out of date, and a caller whose object is already in the world must refresh it. Comparing floats
// exactly works because unchanged inputs compute to the same values.
bool PhysicsWorld::ApplyState(ColliderBody& body, const BodyState& s) {
  const bool reshaped = !body.shape || s.dims != body.dims || s.axis != body.axis;
  const bool moved = s.position != body.position || s.rotation != body.rotation;
  if (reshaped) BuildShape(body, s.dims, s.axis);
  if (moved) {
    body.position = s.position;
    body.rotation = s.rotation;
    body.object.setWorldTransform(btTransform(ToBt(s.rotation), ToBt(s.position)));
  }
  return reshaped || moved;
}

// Makes the collider's body active, creating it on first use and reviving a parked one afterwards.
// Calling it for an active collider changes nothing.
void PhysicsWorld::Add(Collider* collider) {
  auto* body = collider->physicsHandle();
  if (!body) {
    ColliderBody::Kind kind;
    if (dynamic_cast<BoxCollider*>(collider)) {
      kind = ColliderBody::Kind::Box;
    } else if (dynamic_cast<SphereCollider*>(collider)) {
      kind = ColliderBody::Kind::Sphere;
    } else if (dynamic_cast<CapsuleCollider*>(collider)) {
      kind = ColliderBody::Kind::Capsule;
    } else {
      assert(false && "a Collider needs a shape: use BoxCollider, SphereCollider or CapsuleCollider");
      return;
    }
    _bodies.push_back(std::make_unique<ColliderBody>());
    body = _bodies.back().get();
    body->collider = collider;
    body->kind = kind;
    body->object.setUserPointer(body);
    collider->SetPhysicsHandle(body);
  }
  if (body->activeIndex >= 0) return;

  const bool moved = ApplyState(*body, ComputeState(*body));
  body->layer = collider->gameObject()->layer();
  // A parked object never left the broadphase, so restoring its filters is enough to bring it
  // back. Sync skips parked bodies, so a pose or size changed in the meantime needs its box
  // refreshed here.
  if (body->parked) {
    btBroadphaseProxy* proxy = body->object.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = LayerGroup(body->layer);
    proxy->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    if (moved) _world.updateSingleAabb(&body->object);
    body->parked = false;
  } else {
    // Group and mask are given on every add: Bullet resets them to defaults otherwise.
    _world.addCollisionObject(&body->object, LayerGroup(body->layer), btBroadphaseProxy::AllFilter);
  }
  body->activeIndex = static_cast<int>(_active.size());
  // Forces the next Sync to look at every active body, so collider fields set between this call
  // and the first query are picked up even if the transform epoch stands still.
  _anyFresh = true;
  _active.push_back(body);
}

void PhysicsWorld::Remove(Collider* collider) {
  auto* body = collider->physicsHandle();
  if (!body || body->activeIndex < 0) return;
  // Parking is a write of two fields; taking the object out of Bullet's world walks
  // its object list and broadphase tree on the frame of a kill.
  btBroadphaseProxy* proxy = body->object.getBroadphaseHandle();
  // With group and mask at 0, Bullet's filter test fails for the ray and sweep callbacks; the
  // other queries walk _active, which the body leaves below.
  proxy->m_collisionFilterGroup = 0;
  proxy->m_collisionFilterMask = 0;
  body->parked = true;
  const int i = body->activeIndex;
  // The last entry fills the gap, so removal does not shift the list: taking A from [A, B, C]
  // leaves [C, B]. When the body is itself the last entry, the next line writes its own index, so
  // the reset to -1 has to come after it.
  _active[static_cast<std::size_t>(i)] = _active.back();
  _active[static_cast<std::size_t>(i)]->activeIndex = i;
  _active.pop_back();
  body->activeIndex = -1;
}

void PhysicsWorld::Release(Collider* collider) {
  auto* body = collider->physicsHandle();
  if (!body) return;
  // After this the body is parked whether it was active or already disabled, so one test covers
  // both cases. The object has to leave Bullet's world before its shape is freed.
  Remove(collider);
  if (body->parked) _world.removeCollisionObject(&body->object);
  body->parked = false;
  collider->SetPhysicsHandle(nullptr);
  auto it = std::find_if(_bodies.begin(), _bodies.end(), [body](const auto& b) { return b.get() == body; });
  assert(it != _bodies.end() && "collider body not owned by this world");
  FreeShape(*body);
  // Swapping moves only the owning pointers. The bodies stay where they are in memory, so handles
  // and user pointers to the others remain valid.
  std::swap(*it, _bodies.back());
  _bodies.pop_back();
}

// Brings active bodies up to date before a query. It returns at once when no transform has changed
// and nothing was added since the last pass; otherwise it revisits the bodies whose transform
// changed, or all of them after an Add.
void PhysicsWorld::Sync() {
  const std::uint64_t epoch = Transform::ChangeEpoch();
  if (epoch == _syncedEpoch && !_anyFresh) return;
  // The old epoch is kept before it is overwritten, because ChangedSince below compares against
  // the previous pass.
  const std::uint64_t since = _syncedEpoch;
  const bool all = _anyFresh || since == ~std::uint64_t{0};
  _syncedEpoch = epoch;
  _anyFresh = false;
  for (ColliderBody* body : _active) {
    if (!all && !body->collider->transform().ChangedSince(since)) continue;
    // A query-only world never refreshes bounding boxes by itself.
    if (ApplyState(*body, ComputeState(*body))) _world.updateSingleAabb(&body->object);
    const int layer = body->collider->gameObject()->layer();
    if (layer != body->layer) {
      body->layer = layer;
      body->object.getBroadphaseHandle()->m_collisionFilterGroup = LayerGroup(layer);
    }
  }
}

// ---------------------------------------------------------------- queries

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, unsigned mask, bool triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {
    // Bullet tests group against mask both ways. All bits set here pass against any active body,
    // whose mask is also full, and fail against a parked one, whose mask is 0.
    m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    m_collisionFilterMask = static_cast<int>(layerMask);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) &&
           Queryable(*BodyOf(proxy), layerMask, hitTriggers, nullptr);
  }
  unsigned layerMask;
  bool hitTriggers;
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
  bool found = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Exact shapes: a touching or overlapping pair has distance <= 0; Bullet also
    // reports near misses within its contact threshold.
    if (cp.getDistance() <= 0.0f) found = true;
    return 0.0f;
  }
};

// Gathers overlaps into the caller's array, which must have room for capacity entries. One
// collector serves several pair tests, so count runs on from body to body.
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  Penetration* out = nullptr;
  int capacity = 0;
  int count = 0;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float distance = cp.getDistance();
    if (distance >= 0.0f || count >= capacity) return 0.0f;
    // The normal lies on B and points towards A.
    Vec3 n = FromBt(cp.m_normalWorldOnB);
    // Bullet may report the pair in either order. After the flip the normal points from the other
    // shape towards self, the way self must move to get out, and the stored depth is positive.
    if (a->getCollisionObject() != self) n = -n;
    n = Vector3::Normalized(n);
    if (n == Vec3(0.0f)) return 0.0f;
    out[count++] = Penetration{n, -distance};
    return 0.0f;
  }
};

// Keeps the nearest surface that faces the motion. The caller must set direction to a unit vector
// before the sweep, since the facing test treats the dot product as a cosine.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  Vec3 direction{0.0f};
  const GameObject* ignore = nullptr;
  Vec3 normal{0.0f};
  const btCollisionObject* hitObject = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // A sweep considers all layers, passes through triggers and skips the colliders of the ignored
    // object.
    return ConvexResultCallback::needsCollision(proxy) && Queryable(*BodyOf(proxy), ~0u, false, ignore);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 n = result.m_hitNormalLocal;
    if (!normalInWorldSpace) n = result.m_hitCollisionObject->getWorldTransform().getBasis() * n;
    const Vec3 world = Vector3::Normalized(FromBt(n));
    // A sweep that starts touching or inside a surface may report it at fraction 0
    // whichever way it moves; only surfaces the motion goes into block.
    if (Vector3::Dot(world, direction) > -ALONG_MOTION_COS) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    normal = world;
    hitObject = result.m_hitCollisionObject;
    return result.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask,
                           bool hitTriggers) {
  // Cleared up front, so a miss does not leave the caller with an old hit.
  hit = RaycastHit{};
  Sync();
  const float length = Vector3::Magnitude(direction);
  // The negated comparisons also turn away NaN. A direction needs no particular length, since it
  // is normalized below.
  if (_active.empty() || !(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  const Vec3 dir = direction / length;

  // An infinite (or huge) ray is cut where it leaves the bounds of everything in
  // the world: Bullet's hit fraction is a float, so a far end point costs precision.
  btVector3 boundsMin, boundsMax;
  _broadphase.getBroadphaseAabb(boundsMin, boundsMax);
  const Vec3 lo = FromBt(boundsMin), hi = FromBt(boundsMax);
  // Distance to the middle of the bounds plus half their diagonal reaches past every body, and 1
  // is added as slack: 10 away with a half diagonal of 5 gives 16.
  const float reach = Vector3::Distance(origin, 0.5f * (lo + hi)) + 0.5f * Vector3::Distance(lo, hi) + 1.0f;
  const float limit = std::min(maxDistance, reach);

  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * limit);
  RayCallback cb(from, to, layerMask, hitTriggers);
  _world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit.collider = BodyOf(cb.m_collisionObject)->collider;
  // The fraction refers to the shortened ray, so it is scaled by limit and not by maxDistance.
  hit.distance = cb.m_closestHitFraction * limit;
  hit.point = origin + dir * hit.distance;
  hit.normal = Vector3::Normalized(FromBt(cb.m_hitNormalWorld));
  return true;
}

// Scans the active bodies, with the cheap box test ahead of the filter. The boxes are those of the
// last Sync, so callers sync first, and the result lasts until the next call.
void PhysicsWorld::GatherCandidates(const btVector3& min, const btVector3& max, unsigned layerMask, bool hitTriggers,
                                    const GameObject* ignore) {
  _candidates.clear();
  for (ColliderBody* body : _active) {
    const btBroadphaseProxy* proxy = body->object.getBroadphaseHandle();
    if (!TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
    if (Queryable(*body, layerMask, hitTriggers, ignore)) _candidates.push_back(body);
  }
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, unsigned layerMask, bool hitTriggers) {
  Sync();
  if (_active.empty() || !(radius >= 0.0f)) return false;
  const float r = std::max(radius, MIN_EXTENT);
  _querySphere.setUnscaledRadius(r);
  _sphereObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  const btVector3 extent(r, r, r);
  GatherCandidates(ToBt(center) - extent, ToBt(center) + extent, layerMask, hitTriggers, nullptr);
  for (ColliderBody* body : _candidates) {
    AnyContact cb;
    _world.contactPairTest(&_sphereObject, &body->object, cb);
    if (cb.found) return true;
  }
  return false;
}

bool PhysicsWorld::GetBounds(const Collider* collider, Vec3& min, Vec3& max) {
  const auto* body = collider->physicsHandle();
  // Without an active body, min and max are left untouched and the caller has to supply its own
  // fallback.
  if (!body || body->activeIndex < 0) return false;
  Sync();
  btVector3 lo, hi;
  body->shape->getAabb(body->object.getWorldTransform(), lo, hi);
  min = FromBt(lo);
  max = FromBt(hi);
  return true;
}

void PhysicsWorld::SetQueryCapsule(float radius, float halfCylinder) {
  // Rebuilding is skipped while the size stays the same, as it does through the repeated sweeps of
  // one character's move.
  if (radius == _capsuleRadius && halfCylinder == _capsuleHalfCylinder) return;
  _queryCapsule.~btCapsuleShape();
  ::new (static_cast<void*>(&_queryCapsule)) btCapsuleShape(radius, 2.0f * halfCylinder);
  _capsuleRadius = radius;
  _capsuleHalfCylinder = halfCylinder;
  _capsuleObject.setCollisionShape(&_queryCapsule);
}

// Moves an upright capsule along motion and reports the first surface that blocks it. On a miss
// hit is left unchanged, so callers must check the result first.
bool PhysicsWorld::SweepCapsule(float radius, float halfCylinder, Vec3 center, Vec3 motion, const GameObject* ignore,
                                SweepHit& hit) {
  Sync();
  const float length = Vector3::Magnitude(motion);
  if (_active.empty() || !(length > 1e-6f)) return false;
  SetQueryCapsule(radius, halfCylinder);
  const btTransform from(btQuaternion::getIdentity(), ToBt(center));
  const btTransform to(btQuaternion::getIdentity(), ToBt(center + motion));
  SweepCallback cb;
  cb.direction = motion / length;
  cb.ignore = ignore;
  _world.convexSweepTest(&_queryCapsule, from, to, cb, 0.0f);
  if (!cb.hitObject) return false;
  // The fraction covers the whole motion: 0.25 of a motion of length 2 is a distance of 0.5.
  hit.distance = cb.m_closestHitFraction * length;
  hit.normal = cb.normal;
  hit.collider = BodyOf(cb.hitObject)->collider;
  return true;
}

// Lists the contacts in which an upright capsule at center overlaps other colliders, up to
// maxCount, and returns how many were written to out. The capsule itself is not moved.
int PhysicsWorld::CapsulePenetrations(float radius, float halfCylinder, Vec3 center, const GameObject* ignore,
                                      Penetration* out, int maxCount) {
  Sync();
  if (_active.empty() || maxCount <= 0) return 0;
  SetQueryCapsule(radius, halfCylinder);
  _capsuleObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  // The box reaches one radius beyond each sphere centre: radius 0.5 with a half cylinder of 0.5
  // extends 1 up and down.
  const btVector3 extent(radius, radius + halfCylinder, radius);
  GatherCandidates(ToBt(center) - extent, ToBt(center) + extent, ~0u, false, ignore);
  PenetrationCollector cb;
  cb.self = &_capsuleObject;
  cb.out = out;
  cb.capacity = maxCount;
  for (ColliderBody* body : _candidates) {
    _world.contactPairTest(&_capsuleObject, &body->object, cb);
    if (cb.count >= maxCount) break;
  }
  return cb.count;
}

}  // namespace engine
