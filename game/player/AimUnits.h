#pragma once
// Aim in physical units: the mouse distance of a full turn (cm/360) for a sensitivity
// in degrees per mouse count at a mouse's DPI (counts per inch), the published yaw
// constants that other games multiply their sensitivity number by, the slider
// position that gives a wanted sensitivity, and the horizontal and vertical fields of
// view of one view at an aspect ratio.

#include <array>

namespace aimwell::aimunits {

constexpr double CM_PER_INCH = 2.54;
constexpr float DEFAULT_DPI = 800.0f;

/// cm/360 of `degreesPerCount` at `dpi`: 360 / (degrees per count x DPI) inches, in cm.
/// The relation is its own inverse: given a cm/360 it returns the degrees per count.
/// 0 when either argument is not above 0.
double Cm360(double degreesPerCountOrCm360, double dpi);

/// A published yaw constant: degrees per count at a game's sensitivity number 1.
struct YawProfile {
  const char* name;
  double degreesPerCount;
};
inline constexpr std::array<YawProfile, 3> YAW_PROFILES{{
    {"Yaw 0.022\xC2\xB0 per count", 0.022},
    {"Yaw 0.0066\xC2\xB0 per count", 0.0066},
    {"Yaw 0.07\xC2\xB0 per count", 0.07},
}};

/// The slider position whose sensitivity is `wanted`, for a slider from `sliderMin` to
/// `sliderMax` mapping position t (0..1) to minSens + (maxSens - minSens) x t. A
/// position beyond the slider's range takes the nearest end and says so.
struct SliderFit {
  float position;
  bool clamped;
};
SliderFit SliderPositionFor(double wanted, float minSens, float maxSens, float sliderMin, float sliderMax);

/// Vertical field of view (degrees) that shows `horizontalDegrees` across a view of
/// `aspect` (width / height), and the way back.
float VerticalFov(float horizontalDegrees, float aspect);
float HorizontalFov(float verticalDegrees, float aspect);

/// The horizontal field of view of a 60-degree vertical one at 16:9 (about 91.5).
float DefaultHorizontalFov();

}  // namespace aimwell::aimunits
