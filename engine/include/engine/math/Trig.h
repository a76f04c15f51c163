#pragma once
// The inverse trigonometric functions and the tangent the game's simulation uses,
// computed the same way on every architecture: the C libraries' atan2f, asinf, acosf
// and tanf differ in the last bit between x86-64 and 64-bit ARM (and between CPUs
// with and without FMA), which is enough to make a seeded session play differently.
// These evaluate in double with only additions, multiplications, divisions and
// square roots (all exactly rounded by IEEE 754) and round once to float: results are
// within one unit in the last place of the exact value and bit-identical everywhere
// the code is built with -ffp-contract=off.

namespace engine::Mathf {

/// Angle of (x, y) in radians, in [-pi, pi]; the C library's rules for zeros,
/// infinities and NaN.
float Atan2(float y, float x);
/// Arc sine in radians, in [-pi/2, pi/2]; NaN outside [-1, 1].
float Asin(float v);
/// Arc cosine in radians, in [0, pi]; NaN outside [-1, 1].
float Acos(float v);
/// Tangent of an angle in radians (accurate to the float for |v| below 2^20 = about
/// a million radians; larger arguments stay deterministic but lose digits).
float Tan(float v);

}  // namespace engine::Mathf
