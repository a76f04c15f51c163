/*
 * Pins down the conventions that callers of the rotation, vector, scalar and colour helpers rely
 * on: angles in degrees, the order of Euler turns, clamped blends and rounding at the edges of
 * int. The tests share no state and can run in any order. Rotations are mostly compared by the
 * angle between them, not by components, because different components can stand for the same
 * rotation.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include "engine/math/Math.h"
#include "support/VectorMatchers.h"

using namespace engine;

using testsupport::ExpectNear;

TEST(MathTest, EulerTurnsZThenXThenYAboutFixedAxes) {
  // Positive yaw turns forward to the right; positive pitch tilts it down.
  ExpectNear(Rotation::Euler(0, 90, 0) * Vector3::Forward, {1, 0, 0});
  // Pitch 90 sends forward (0, 0, 1) straight down, so a positive x angle looks downwards.
  ExpectNear(Rotation::Euler(90, 0, 0) * Vector3::Forward, {0, -1, 0});
  // Order: z first, then x, then y. Roll 90 then pitch 90: right -> up -> forward... check one composite.
  Quat q = Rotation::Euler(90, 90, 0);
  ExpectNear(q * Vector3::Forward, {0, -1, 0});  // pitch down, yaw about world y keeps it down
  // Right lies on the pitch axis, so the pitch leaves it alone and only the yaw moves it.
  ExpectNear(q * Vector3::Right, {0, 0, -1});    // right turned by yaw 90
  // A product applies its rightmost factor first, so this rolls about z, then pitches about x,
  // then yaws about y. Euler takes the same angles in x, y, z order: 20, 30, 10.
  Quat composite =
      Rotation::AngleAxis(30, {0, 1, 0}) * Rotation::AngleAxis(20, {1, 0, 0}) * Rotation::AngleAxis(10, {0, 0, 1});
  EXPECT_LT(Rotation::Angle(Rotation::Euler(20, 30, 10), composite), 1e-3f);
}

TEST(MathTest, EulerRoundTrips) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 0, 0), Vec3(0, 270, 0), Vec3(45, 135, 300)}) {
    Vec3 back = Rotation::ToEuler(Rotation::Euler(e));
    // The angles that come back may differ from those put in, so the rotations they build are
    // compared instead.
    EXPECT_LT(Rotation::Angle(Rotation::Euler(back), Rotation::Euler(e)), 1e-2f) << e.x << "," << e.y << "," << e.z;
  }
  // Angles come back in the range from 0 up to 360: -10 reads as 350.
  ExpectNear(Rotation::ToEuler(Rotation::Euler(-10, 0, 0)), {350, 0, 0}, 1e-3f);
}

TEST(MathTest, LookRotationFacesTheDirectionWithUpKept) {
  Quat q = Rotation::LookRotation({1, 0, 1});
  ExpectNear(q * Vector3::Forward, Vector3::Normalized({1, 0, 1}));
  ExpectNear(q * Vector3::Up, {0, 1, 0});
  EXPECT_NEAR(Rotation::ToEuler(q).y, 45.0f, 1e-3f);
  // A zero direction has nothing to face and gives the identity.
  EXPECT_LT(Rotation::Angle(Rotation::LookRotation({0, 0, 0}), Rotation::Identity()), 1e-4f);
  // Looking along the up axis leaves the roll open, so only forward is checked.
  ExpectNear(Rotation::LookRotation({0, 1, 0}) * Vector3::Forward, {0, 1, 0});
}

TEST(MathTest, AngleBetweenRotations) {
  EXPECT_NEAR(Rotation::Angle(Rotation::Identity(), Rotation::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Rotation::Angle(Rotation::Euler(0, 10, 0), Rotation::Euler(0, -10, 0)), 20.0f, 1e-3f);
  // The cosine of half of 0.01 degrees is about 1 - 4e-9, past the threshold, so the result is
  // exactly 0.
  EXPECT_EQ(Rotation::Angle(Rotation::Euler(0, 0.01f, 0), Rotation::Identity()), 0.0f);  // |dot| > 0.999999
  Quat q = Rotation::Euler(0, 30, 0);
  // The dot product here is -1; only its absolute value shows that nothing turned.
  EXPECT_EQ(Rotation::Angle(q, Quat(-q.w, -q.x, -q.y, -q.z)), 0.0f);  // same rotation, negated
}

TEST(MathTest, SlerpAndRotateTowards) {
  Quat a = Rotation::Identity(), b = Rotation::Euler(0, 90, 0);
  EXPECT_NEAR(Rotation::Angle(Rotation::Slerp(a, b, 0.5f), Rotation::Euler(0, 45, 0)), 0.0f, 1e-2f);
  EXPECT_NEAR(Rotation::Angle(Rotation::Slerp(a, b, 2.0f), b), 0.0f, 1e-2f);  // clamped
  EXPECT_NEAR(Rotation::Angle(Rotation::RotateTowards(a, b, 30), Rotation::Euler(0, 30, 0)), 0.0f, 1e-2f);
  EXPECT_NEAR(Rotation::Angle(Rotation::RotateTowards(a, b, 360), b), 0.0f, 1e-2f);
}

TEST(MathTest, VectorSlerpTurnsDirectionAndBlendsLength) {
  // Lengths 2 and 4 blend to 3 while the direction stops halfway, at 45 degrees. A linear blend
  // would give (1, 2, 0), about 2.24 long.
  Vec3 r = Vector3::Slerp({2, 0, 0}, {0, 4, 0}, 0.5f);
  EXPECT_NEAR(Vector3::Magnitude(r), 3.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(r, {1, 1, 0}), 0.0f, 1e-2f);
  ExpectNear(Vector3::Slerp({0, 0, 0}, {0, 4, 0}, 0.25f), {0, 1, 0});                         // zero length: linear
  ExpectNear(Vector3::Slerp({1, 0, 0}, {3, 0, 0}, 0.5f), {2, 0, 0});                          // same direction: linear
  EXPECT_NEAR(Vector3::Magnitude(Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f)), 1.0f, 1e-4f);  // opposite
  ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 1, 0}, 3.0f), {0, 1, 0});                          // t clamped
}

TEST(MathTest, MoveTowardsStopsOnTarget) {
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
}

TEST(MathTest, RoundingCeilingClamping) {
  struct Case {
    float v;
    int round;
    int ceil;
  };
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  for (Case c : {Case{2.5f, 2, 3}, Case{3.5f, 4, 4}, Case{-2.5f, -2, -2}, Case{-0.5f, 0, 0}, Case{0.49f, 0, 1},
                 Case{59.98f, 60, 60}, Case{4.2f, 4, 5}, Case{-0.2f, 0, 0}, Case{5.0f, 5, 5},
                 // Beyond the int range: the nearest int, never undefined.
                 Case{2147483648.0f, 2147483647, 2147483647}, Case{3e30f, 2147483647, 2147483647},
                 Case{-2147483648.0f, -2147483647 - 1, -2147483647 - 1}, Case{-3e30f, -2147483647 - 1, -2147483647 - 1},
                 Case{std::numeric_limits<float>::infinity(), 2147483647, 2147483647},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0, 0}}) {
    EXPECT_EQ(Mathf::RoundToInt(c.v), c.round) << c.v;
    EXPECT_EQ(Mathf::CeilToInt(c.v), c.ceil) << c.v;
    // Casting an out-of-range value or NaN to int is undefined, so those cases reuse the ceiling's
    // expected value; c.v != c.v is true only for NaN.
    EXPECT_EQ(Mathf::FloorToInt(c.v),
              c.v >= 2147483648.0f || c.v <= -2147483648.0f || c.v != c.v ? c.ceil : static_cast<int>(std::floor(c.v)))
        << c.v;
  }
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-3.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 4), 4);
  EXPECT_FLOAT_EQ(Mathf::Repeat(9.0f, 8.0f), 1.0f);
  // Negative input wraps upwards: -1 + 8 = 7.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 8.0f), 7.0f);
  Color c = Color::Lerp({1, 0, 0, 1}, {0, 0, 1, 0}, 0.25f);
  EXPECT_FLOAT_EQ(c.r, 0.75f);
  EXPECT_FLOAT_EQ(c.b, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.75f);
}
