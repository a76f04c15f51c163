#pragma once
// A capsule character mover that collides and slides against colliders.

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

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
