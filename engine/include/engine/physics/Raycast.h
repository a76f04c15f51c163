#pragma once
// Queries against the collision world: rays and sphere overlaps, by layer mask.

#include "engine/core/Tags.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class GameObject;
class Transform;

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
  /// QueriesHitTriggers() (the world's setting; default true). A ray that starts inside
  /// a shape does not hit that shape.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      unsigned layerMask = Layers::DefaultRaycastMask);
  /// Whether any collider on a layer of `layerMask` overlaps the sphere.
  static bool CheckSphere(Vec3 center, float radius, unsigned layerMask = Layers::DefaultRaycastMask);
  /// Brings every collider's shape up to date with its object's transform. Queries do
  /// this themselves; it costs nothing when no transform changed since the last time.
  static void SyncTransforms();
  /// Whether the queries above hit trigger colliders: a setting of the running
  /// engine's world (true until set), so a new engine starts with the default.
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hitTriggers);
};

}  // namespace engine
