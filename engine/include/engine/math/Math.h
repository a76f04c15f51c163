#pragma once
// Vectors, rotations and colours in the game's frame: left-handed, y up, x right,
// z forward. A positive rotation about y turns forward towards right (yaw right),
// a positive rotation about x turns forward towards down (pitch down).
// Euler angles (x, y, z) in degrees rotate first by z about z, then by x about x,
// then by y about y, all about the fixed axes: q = qy * qx * qz.

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // stored w, x, y, z; Quat(w, x, y, z) constructs
using Mat4 = glm::mat4;

/// Four 32-bit channels (red, green, blue, alpha), each 0 to 1.
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float _r, float _g, float _b, float _a = 1.0f) : r(_r), g(_g), b(_b), a(_a) {}

  friend constexpr bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  /// Linear blend of every channel, t clamped to 0..1.
  static Color Lerp(const Color& a, const Color& b, float t);
};

namespace Mathf {
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
inline constexpr float Infinity = INFINITY;
inline constexpr float Epsilon = 1.401298e-45f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
int CeilToInt(float v);
int FloorToInt(float v);
/// Nearest integer; a tie goes to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundToInt(float v);
float Round(float v);  // same tie rule, as a float
/// v wrapped into [0, length).
float Repeat(float v, float length);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
}  // namespace Mathf

namespace Vector2 {
float Magnitude(Vec2 v);
float SqrMagnitude(Vec2 v);
Vec2 Normalized(Vec2 v);  // zero for very short vectors
Vec2 ClampMagnitude(Vec2 v, float maxLength);
float Distance(Vec2 a, Vec2 b);
}  // namespace Vector2

namespace Vector3 {
inline constexpr Vec3 Zero{0, 0, 0};
inline constexpr Vec3 One{1, 1, 1};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Forward{0, 0, 1};

float Magnitude(Vec3 v);
float SqrMagnitude(Vec3 v);
Vec3 Normalized(Vec3 v);  // zero for very short vectors
float Distance(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped
/// Moves current towards target by at most maxDistanceDelta, stopping on it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
/// Spherical interpolation of two vectors taken as directions with lengths; t clamped.
/// The direction turns from a towards b by the fraction t of the angle between them,
/// the length goes linearly from |a| to |b|. A zero vector, or two vectors pointing the
/// same way, give the linear interpolation.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
/// Angle in degrees between two directions.
float Angle(Vec3 a, Vec3 b);
}  // namespace Vector3

namespace Rotation {
Quat Identity();
/// Rotation from Euler angles in degrees (z, then x, then y about the fixed axes).
Quat Euler(float x, float y, float z);
Quat Euler(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360), such that Euler(ToEuler(q)) == q.
Vec3 ToEuler(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
/// Rotation whose forward (z) looks along `forward` with its up as close to `up`
/// as possible. A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = Vector3::Up);
/// Angle in degrees between two rotations: 2 acos(|dot|) with |dot| capped at 1;
/// 0 when |dot| exceeds 0.999999.
float Angle(Quat a, Quat b);
/// Shortest-path spherical interpolation, t clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
/// Turns `from` towards `to` by at most maxDegreesDelta.
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);
Quat Inverse(Quat q);
float Dot(Quat a, Quat b);
Vec3 Rotate(Quat q, Vec3 v);
}  // namespace Rotation

}  // namespace engine
