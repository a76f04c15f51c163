/*
 * Both overloads compare through non-fatal checks, so one call can report several differing
 * components and the test carries on.
 */
#pragma once
// Component-wise closeness checks for vectors, reported per component.

#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace testsupport {

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The default tolerance is tighter than for Vec2: a difference of 0.0005 passes there but fails
// here.
inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testsupport
