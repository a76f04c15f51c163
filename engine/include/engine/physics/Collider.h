#pragma once
// Box, sphere and capsule colliders on game objects. A collider's shape follows its
// object's world transform (position, rotation and scale); a disabled collider, or one
// on an inactive object, is never hit.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

struct ColliderBody;  // the physics module's own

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

  // Implementation detail of the physics module: the collider's body in the world.
  ColliderBody* physicsHandle() const { return _handle; }
  void SetPhysicsHandle(ColliderBody* h) { _handle = h; }

 protected:
  ColliderBody* _handle = nullptr;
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

}  // namespace engine
