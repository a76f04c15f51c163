#pragma once
// Where a shot went against a point it was meant for, as the player sees it: the
// angles (degrees) from the point to the line of fire, in the view's frame. Yaw is
// positive to the right, pitch positive downward (the view's own pitch convention),
// so a shot 2 degrees left of a target's centre has a yaw error of -2.

#include "engine/math/Math.h"

namespace aimwell {

struct AimError {
  float yaw = 0.0f;    // degrees, + the shot went right of the point
  float pitch = 0.0f;  // degrees, + the shot went below the point
};

/// The error of a shot fired from `viewPosition` along the view's forward axis
/// (`viewRotation`) against `point`.
AimError AimErrorTo(engine::Vec3 viewPosition, engine::Quat viewRotation, engine::Vec3 point);

/// The cosine of the angle between the view's forward axis and the direction to
/// `point` (1 straight ahead): the larger, the nearer the point is to the crosshair.
float AlignmentTo(engine::Vec3 viewPosition, engine::Quat viewRotation, engine::Vec3 point);

}  // namespace aimwell
