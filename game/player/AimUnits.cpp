/*
 * Converts between mouse sensitivity, slider position and field of view with functions that keep
 * no state. They calculate in double and narrow to float only in the result.
 */
#include "game/player/AimUnits.h"

#include <algorithm>
#include <cmath>

namespace aimwell::aimunits {

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr double DEG_TO_RAD = PI / 180.0;
}  // namespace

double Cm360(double degreesPerCountOrCm360, double dpi) {
  // The negated comparisons also turn away NaN, which a test for <= 0 would let through.
  if (!(degreesPerCountOrCm360 > 0.0) || !(dpi > 0.0)) return 0.0;
  // 0.022 degrees at 800 DPI is 17.6 degrees per inch, so a turn takes 20.45 inches, about 51.95
  // cm.
  return 360.0 / (degreesPerCountOrCm360 * dpi) * CM_PER_INCH;
}

SliderFit SliderPositionFor(double wanted, float minSens, float maxSens, float sliderMin, float sliderMax) {
  const double span = static_cast<double>(maxSens) - static_cast<double>(minSens);
  // With equal ends the sensitivity can't be inverted; leaving here avoids a division by zero.
  if (span == 0.0) return {sliderMin, true};
  // From 1 to 5, wanted 4 gives t = 0.75; wanted 6 gives 1.25, which a 0..1 slider clamps to 1.
  const double t = (wanted - static_cast<double>(minSens)) / span;
  const double clampedT = std::clamp(t, static_cast<double>(sliderMin), static_cast<double>(sliderMax));
  // Rounding of the float position is not a clamp: only a real overshoot counts.
  const bool clamped = std::abs(clampedT - t) > 1e-6;
  return {static_cast<float>(clampedT), clamped};
}

// Dividing the tangent of the half angle by the aspect turns half width into half height: 90
// degrees at 16:9 gives atan(0.5625) x 2, about 58.7.
float VerticalFov(float horizontalDegrees, float aspect) {
  const double h = static_cast<double>(horizontalDegrees) * DEG_TO_RAD;
  return static_cast<float>(2.0 * std::atan(std::tan(h * 0.5) / static_cast<double>(aspect)) / DEG_TO_RAD);
}

float HorizontalFov(float verticalDegrees, float aspect) {
  const double v = static_cast<double>(verticalDegrees) * DEG_TO_RAD;
  return static_cast<float>(2.0 * std::atan(std::tan(v * 0.5) * static_cast<double>(aspect)) / DEG_TO_RAD);
}

float DefaultHorizontalFov() { return HorizontalFov(60.0f, 16.0f / 9.0f); }

}  // namespace aimwell::aimunits
