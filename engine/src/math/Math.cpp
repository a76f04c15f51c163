/*
 * Supplies scalar, vector and quaternion arithmetic as free functions that share no state. The
 * rotation functions take and return angles in degrees and convert to radians around the
 * trigonometric calls. Inputs with no direction, such as near-zero vectors, are caught before a
 * division and get a fixed result instead of NaN.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/math/Trig.h"

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
namespace {

// A whole float to int, saturating at the int range (NaN gives 0): a plain cast of a
// value outside the range is undefined.
int SaturateToInt(float whole) {
  if (std::isnan(whole)) return 0;
  // The largest int has no exact float, so the upper test is against 2^31 itself. The lower limit,
  // -2^31, is exact and may still be cast.
  if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (whole < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

}  // namespace

int CeilToInt(float v) { return SaturateToInt(std::ceil(v)); }
int FloorToInt(float v) { return SaturateToInt(std::floor(v)); }
float Round(float v) {
  // Ties to even regardless of the current rounding mode.
  float f = std::floor(v);
  float diff = v - f;
  if (diff > 0.5f) return f + 1.0f;
  if (diff < 0.5f) return f;
  // Exactly halfway, the even neighbour wins: 2.5 has floor 2 and stays 2, 3.5 has floor 3 and
  // becomes 4, and -2.5 has floor -3 and becomes -2.
  return std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
}
int RoundToInt(float v) { return SaturateToInt(Round(v)); }
// Floor rather than truncation keeps negative input in range: Repeat(-1, 3) is -1 - (-1 * 3) = 2.
// The clamp catches rounding that lands just outside; length must not be zero.
float Repeat(float v, float length) { return Clamp(v - std::floor(v / length) * length, 0.0f, length); }
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand, while the Epsilon term keeps it above zero when
  // both values are near 0.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
}  // namespace Mathf

namespace Vector2 {
float Magnitude(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float SqrMagnitude(Vec2 v) { return v.x * v.x + v.y * v.y; }
Vec2 Normalized(Vec2 v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vec2(0.0f);
}
Vec2 ClampMagnitude(Vec2 v, float maxLength) {
  float sq = SqrMagnitude(v);
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}
float Distance(Vec2 a, Vec2 b) { return Magnitude(a - b); }
}  // namespace Vector2

namespace Vector3 {
float Magnitude(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float SqrMagnitude(Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
Vec3 Normalized(Vec3 v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vec3(0.0f);
}
float Distance(Vec3 a, Vec3 b) { return Magnitude(a - b); }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
  Vec3 d = target - current;
  float sq = SqrMagnitude(d);
  // The zero test comes first because a negative delta skips the second test, and the division
  // below needs a nonzero distance. A negative delta moves away from the target.
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}
Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = Magnitude(a), lb = Magnitude(b);
  // A vector this short has no usable direction to turn from or to, so the blend is a straight
  // line.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  Vec3 na = a / la, nb = b / lb;
  float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  // Nearly parallel directions have a cross product too short to serve as a rotation axis.
  if (dot > 0.9999999f) return a + (b - a) * t;
  // Length is blended apart from direction: from length 2 to length 4, t = 0.5 gives length 3 at
  // half the angle.
  float length = la + (lb - la) * t;
  Vec3 axis;
  if (dot < -0.9999999f) {
    // Opposite directions: any axis perpendicular to a.
    axis = Cross(na, Vec3(1, 0, 0));
    // The first cross product vanishes when a itself lies along x; y is then perpendicular to it.
    if (SqrMagnitude(axis) < 1e-6f) axis = Cross(na, Vec3(0, 1, 0));
    axis = Normalized(axis);
  } else {
    axis = Normalized(Cross(na, nb));
  }
  float angle = Mathf::Acos(dot) * t;
  Vec3 dir = glm::angleAxis(angle, axis) * na;
  return dir * length;
}
float Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (denom < 1e-15f) return 0.0f;
  float dot = Mathf::Clamp(Dot(a, b) / denom, -1.0f, 1.0f);
  return Mathf::Acos(dot) * Mathf::Rad2Deg;
}
}  // namespace Vector3

namespace Rotation {
Quat Identity() { return Quat(1, 0, 0, 0); }
Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * Mathf::Deg2Rad, Vector3::Normalized(axis)); }
Quat Euler(float x, float y, float z) {
  Quat qx = glm::angleAxis(x * Mathf::Deg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(y * Mathf::Deg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(z * Mathf::Deg2Rad, Vec3(0, 0, 1));
  // The product applies right to left to a vector: first z, then x, then y. ToEuler relies on this
  // order.
  return qy * qx * qz;
}
Quat Euler(Vec3 d) { return Euler(d.x, d.y, d.z); }

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 ToEuler(Quat q) {
  // R = Ry * Rx * Rz; m[row][col]: m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
  // m10 = cos x sin z, m11 = cos x cos z.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // glm is column-major: m[col][row]
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = Mathf::Clamp(-at(1, 2), -1.0f, 1.0f);
  float x = Mathf::Asin(sx);
  float y, z;
  // Near x = +-90 degrees cos x vanishes, and with it both pairs of arguments below. Only a
  // combined turn of y and z is left to read, so z is set to 0 and y takes all of it.
  if (std::fabs(sx) < 0.9999f) {
    y = Mathf::Atan2(at(0, 2), at(2, 2));
    z = Mathf::Atan2(at(1, 0), at(1, 1));
  } else {
    z = 0.0f;
    y = Mathf::Atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  Vec3 z = Vector3::Normalized(forward);
  if (Vector3::SqrMagnitude(z) == 0.0f) return Identity();
  Vec3 x = Vector3::Cross(up, z);
  // A zero up vector also lands here, since its cross product is zero too.
  if (Vector3::SqrMagnitude(x) < 1e-12f) {
    // Forward parallel to up: keep the turn about x only.
    Vec3 x2 = Vector3::Normalized(Vector3::Cross(Vec3(0, 0, 1) * (z.y > 0 ? -1.0f : 1.0f), z));
    // Forward along the z axis makes the cross product above vanish. Straight up and straight down
    // do not: both already give x2 = (1, 0, 0).
    if (Vector3::SqrMagnitude(x2) < 1e-12f) x2 = Vec3(1, 0, 0);
    Vec3 y2 = Vector3::Cross(z, x2);
    return glm::normalize(glm::quat_cast(glm::mat3(x2, y2, z)));
  }
  x = Vector3::Normalized(x);
  Vec3 y = Vector3::Cross(z, x);
  glm::mat3 m(x, y, z);  // columns
  return glm::normalize(glm::quat_cast(m));
}

float Dot(Quat a, Quat b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; the min keeps
  // rounding from pushing Acos out of its domain.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    // Negating b leaves its rotation unchanged but makes the blend take the shorter arc.
    b = -b;
    cosTheta = -cosTheta;
  }
  // Here sin(theta) is close to zero and the weights below would divide by it; a normalized linear
  // blend is nearly the same over so small an angle.
  if (cosTheta > 0.9995f) {
    Quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(r);
  }
  float theta = Mathf::Acos(cosTheta);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb);
}
Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // This also guards the division below. With 90 degrees to go and a limit of 30, t is 1/3.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quat Inverse(Quat q) { return glm::inverse(q); }
Vec3 Rotate(Quat q, Vec3 v) { return q * v; }
}  // namespace Rotation

}  // namespace engine
