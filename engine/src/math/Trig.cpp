#include "engine/math/Trig.h"

#include <cmath>
#include <limits>

namespace engine::Mathf {
namespace {

constexpr double PI = 3.141592653589793238;
constexpr double HALF_PI = 1.570796326794896619;
constexpr double QUARTER_PI = 0.7853981633974483096;

// atan(t) for 0 <= t <= 1. Two halvings, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))),
// bring t below tan(pi/16) ~ 0.199, where the alternating series has converged to
// double precision after 13 terms.
double AtanUnit(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  const double t2 = t * t;
  double sum = 0.0;
  for (int k = 13; k >= 0; --k) {
    const double term = 1.0 / static_cast<double>(2 * k + 1);
    sum = (k % 2 == 0 ? term : -term) + t2 * sum;
  }
  return 4.0 * t * sum;
}

// atan2 in double for finite, not both zero, non-negative x and y.
double AtanFirstQuadrant(double y, double x) { return y <= x ? AtanUnit(y / x) : HALF_PI - AtanUnit(x / y); }

}  // namespace

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
  const bool negativeX = std::signbit(x);
  const double ay = std::fabs(static_cast<double>(y));
  const double ax = std::fabs(static_cast<double>(x));
  double a;
  if (std::isinf(ay) && std::isinf(ax)) {
    a = negativeX ? 3.0 * QUARTER_PI : QUARTER_PI;
  } else if (ay == 0.0 || std::isinf(ax)) {
    a = negativeX ? PI : 0.0;
  } else if (std::isinf(ay) || ax == 0.0) {
    a = HALF_PI;
  } else {
    a = AtanFirstQuadrant(ay, ax);
    if (negativeX) a = PI - a;
  }
  const float r = static_cast<float>(a);
  return std::signbit(y) ? -r : r;
}

float Asin(float v) {
  if (!(std::fabs(v) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = static_cast<double>(v);
  // 1 - d and 1 + d are exact for a float d, so the cosine keeps its digits near +-1.
  const double c = std::sqrt((1.0 - d) * (1.0 + d));
  if (d == 0.0) return v;  // keeps the sign of zero
  const double a = AtanFirstQuadrant(std::fabs(d), c);
  return static_cast<float>(d < 0.0 ? -a : a);
}

float Acos(float v) {
  if (!(std::fabs(v) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = static_cast<double>(v);
  const double s = std::sqrt((1.0 - d) * (1.0 + d));
  if (s == 0.0) return d > 0.0 ? 0.0f : static_cast<float>(PI);
  const double a = AtanFirstQuadrant(s, std::fabs(d));
  return static_cast<float>(d < 0.0 ? PI - a : a);
}

float Tan(float v) {
  if (!std::isfinite(v)) return std::numeric_limits<float>::quiet_NaN();
  if (v == 0.0f) return v;  // keeps the sign of zero
  const double d = static_cast<double>(v);
  // Reduce by pi/2 in three parts (Cody and Waite): the first two have few enough
  // bits that k * part is exact for |k| < 2^20.
  constexpr double PIO2_1 = 1.5707963267341256;      // first 33 bits of pi/2
  constexpr double PIO2_2 = 6.077100506303966e-11;   // next 33 bits
  constexpr double PIO2_3 = 2.0222662487959506e-21;  // the rest, rounded
  const double k = std::nearbyint(d / HALF_PI);
  const double r = ((d - k * PIO2_1) - k * PIO2_2) - k * PIO2_3;
  // tan r = sin r / cos r from their series; |r| <= pi/4 + a little.
  const double r2 = r * r;
  double s = 0.0;
  double c = 0.0;
  double sinTerm = r;
  double cosTerm = 1.0;
  for (int i = 1; i <= 12; ++i) {
    s += sinTerm;
    c += cosTerm;
    sinTerm = -sinTerm * r2 / static_cast<double>((2 * i) * (2 * i + 1));
    cosTerm = -cosTerm * r2 / static_cast<double>((2 * i - 1) * (2 * i));
  }
  const bool odd = static_cast<long long>(k) % 2 != 0;
  return static_cast<float>(odd ? -c / s : s / c);
}

}  // namespace engine::Mathf
