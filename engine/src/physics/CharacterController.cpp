// Collide-and-slide capsule mover. The capsule stands upright in world space, its
// centre at the object's position plus `center` rotated by the object's rotation;
// `radius` and `height` are world units (the object's scale does not apply).

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr int MAX_SLIDES = 4;
constexpr int MAX_DEPENETRATION_PASSES = 4;
constexpr int MAX_PENETRATIONS = 16;
// Penetrations shallower than this are left alone (world units).
constexpr float PENETRATION_TOLERANCE = 1e-4f;
// Below this, what is left of a move is dropped (world units).
constexpr float REST_DISTANCE = 1e-5f;

struct Capsule {
  float radius;
  float halfCylinder;  // from the centre to each sphere centre
};

Capsule CapsuleOf(const CharacterController& c) {
  const float r = std::max(c.radius, 1e-3f);
  return {r, std::max(0.0f, 0.5f * c.height - r)};
}
}  // namespace

unsigned CharacterController::Move(Vec3 displacement) {
  PhysicsWorld& world = PhysicsWorld::Get();
  Transform& t = transform();
  const GameObject* self = gameObject();
  const Capsule capsule = CapsuleOf(*this);
  const float skin = std::max(skinWidth, 0.0f);
  const float groundCos = std::cos(slopeLimit * Mathf::Deg2Rad);
  const Vec3 start = t.position();
  const Vec3 offset = Rotation::Rotate(t.rotation(), center);

  _flags = CollisionNone;
  auto touch = [&](Vec3 normal) {
    if (normal.y >= groundCos) {
      _flags |= CollisionBelow;
    } else if (normal.y <= -groundCos) {
      _flags |= CollisionAbove;
    } else {
      _flags |= CollisionSides;
    }
  };

  if (!(Vector3::Magnitude(displacement) >= minMoveDistance)) {
    _velocity = Vec3(0.0f);
    return _flags;
  }

  Vec3 pos = start + offset;

  // Step out of overlaps first: sweeps that start inside a shape miss it sideways.
  // Contacts of one pass are combined so that two contacts along the same normal
  // (adjacent floor tiles, say) push out once, not twice.
  Penetration contacts[MAX_PENETRATIONS];
  for (int pass = 0; pass < MAX_DEPENETRATION_PASSES; ++pass) {
    const int n =
        world.CapsulePenetrations(capsule.radius, capsule.halfCylinder, pos, self, contacts, MAX_PENETRATIONS);
    Vec3 push(0.0f);
    for (int i = 0; i < n; ++i) {
      const float missing = contacts[i].depth - Vector3::Dot(push, contacts[i].normal);
      if (missing > 0.0f) push += contacts[i].normal * missing;
      touch(contacts[i].normal);
    }
    if (Vector3::Magnitude(push) <= PENETRATION_TOLERANCE) break;
    pos += push;
  }

  // Collide and slide: move until the first surface (stopping `skin` short of it),
  // then carry on with what is left, projected onto that surface.
  Vec3 remaining = displacement;
  Vec3 lastNormal(0.0f);
  for (int slide = 0; slide < MAX_SLIDES; ++slide) {
    const float dist = Vector3::Magnitude(remaining);
    if (dist < REST_DISTANCE) break;
    const Vec3 dir = remaining / dist;
    SweepHit hit;
    if (!world.SweepCapsule(capsule.radius, capsule.halfCylinder, pos, dir * (dist + skin), self, hit)) {
      pos += remaining;
      break;
    }
    const float travel = std::clamp(hit.distance - skin, 0.0f, dist);
    pos += dir * travel;
    touch(hit.normal);
    Vec3 left = dir * (dist - travel);
    left -= hit.normal * Vector3::Dot(left, hit.normal);
    // In a crease between two surfaces, slide along their common edge.
    if (slide > 0 && Vector3::Dot(left, lastNormal) < 0.0f) {
      const Vec3 crease = Vector3::Normalized(Vector3::Cross(lastNormal, hit.normal));
      left = crease * Vector3::Dot(left, crease);
    }
    lastNormal = hit.normal;
    remaining = left;
  }

  // Resting within skin of the ground counts as grounded even when this move did
  // not reach it (moving sideways on a floor, say).
  if (!isGrounded() && displacement.y <= 0.0f) {
    SweepHit hit;
    if (world.SweepCapsule(capsule.radius, capsule.halfCylinder, pos, Vec3(0.0f, -2.0f * skin - REST_DISTANCE, 0.0f),
                           self, hit) &&
        hit.normal.y >= groundCos)
      _flags |= CollisionBelow;
  }

  const Vec3 end = pos - offset;
  // Staying put leaves the transform epoch alone, so the next query skips its sync.
  if (end != start) t.SetPosition(end);
  const float dt = Time::deltaTime();
  _velocity = dt > 0.0f ? (end - start) / dt : Vec3(0.0f);
  return _flags;
}

}  // namespace engine
