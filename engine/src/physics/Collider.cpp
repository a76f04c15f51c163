#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "physics/PhysicsWorld.h"

namespace engine {

// A collider is in the world exactly while it is enabled on an active object: the
// engine calls OnEnable / OnDisable on every such change, and OnDisable before
// OnDestroy.
void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() {
  if (_handle) PhysicsWorld::Get().Remove(this);
}

void Collider::OnDestroy() {
  if (_handle) PhysicsWorld::Get().Release(this);
}

Collider::~Collider() {
  // Objects removed without callbacks (engine shutdown) still own a body.
  if (_handle && Engine::Exists())
    if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Release(this);
}

void Collider::GetBounds(Vec3& min, Vec3& max) const {
  if (_handle && Engine::Exists() && PhysicsWorld::Get().GetBounds(this, min, max)) return;
  min = Vec3(0.0f);
  max = Vec3(0.0f);
}

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask) {
  return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask,
                                     PhysicsWorld::Get().queriesHitTriggers);
}

bool Physics::CheckSphere(Vec3 center, float radius, unsigned layerMask) {
  return PhysicsWorld::Get().CheckSphere(center, radius, layerMask, PhysicsWorld::Get().queriesHitTriggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

bool Physics::QueriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hitTriggers) { PhysicsWorld::Get().queriesHitTriggers = hitTriggers; }

}  // namespace engine
