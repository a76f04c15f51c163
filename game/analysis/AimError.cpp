/*
 * Moves a world point into the view's own frame (x right, y up, z forward), where the angles and
 * the cosine can be read straight off its coordinates.
 */
#include "game/analysis/AimError.h"

#include <cmath>

namespace aimwell {
namespace {
constexpr float RAD_TO_DEG = 57.29577951308232f;

engine::Vec3 InView(engine::Vec3 viewPosition, engine::Quat viewRotation, engine::Vec3 point) {
  return engine::Rotation::Rotate(engine::Rotation::Inverse(viewRotation), point - viewPosition);
}
}  // namespace

AimError AimErrorTo(engine::Vec3 viewPosition, engine::Quat viewRotation, engine::Vec3 point) {
  const engine::Vec3 local = InView(viewPosition, viewRotation, point);
  // Cannot be negative, so pitch stays within -90 to 90 degrees even for a point behind the view;
  // only yaw goes past 90 there.
  const float horizontal = std::sqrt(local.x * local.x + local.z * local.z);
  // The point's offset from the crosshair, turned around: the shot's offset from it.
  return {-std::atan2(local.x, local.z) * RAD_TO_DEG, std::atan2(local.y, horizontal) * RAD_TO_DEG};
}

float AlignmentTo(engine::Vec3 viewPosition, engine::Quat viewRotation, engine::Vec3 point) {
  const engine::Vec3 local = InView(viewPosition, viewRotation, point);
  const float length = std::sqrt(local.x * local.x + local.y * local.y + local.z * local.z);
  // A point at the eye itself has no direction: it counts as straight ahead instead of dividing by
  // zero.
  return length > 0.0f ? local.z / length : 1.0f;
}

}  // namespace aimwell
