// Aim in physical units: cm/360 against degrees per count, the slider position of a
// wanted sensitivity, and horizontal against vertical fields of view.

#include <gtest/gtest.h>

#include "game/player/AimUnits.h"

namespace {

using namespace aimwell::aimunits;

struct Cm360Case {
  double degreesPerCount;
  double dpi;
  double cm360;
};

TEST(AimUnitsTest, Cm360OfDegreesPerCountAndBack) {
  const Cm360Case cases[] = {
      {0.022 * 2.0, 800.0, 25.977},    // a 0.022 game at sensitivity 2
      {0.0066 * 5.0, 1600.0, 17.318},  // a 0.0066 game at sensitivity 5
      {0.07 * 0.5, 400.0, 65.314},     // a 0.07 game at 0.5
      {0.255, 800.0, 4.482},           // this game's default slider position
      {0.01, 800.0, 114.3},            // the slider's slow end
      {0.5, 800.0, 2.286},             // and its fast end
  };
  for (const Cm360Case& c : cases) {
    EXPECT_NEAR(Cm360(c.degreesPerCount, c.dpi), c.cm360, 0.001) << c.degreesPerCount << " at " << c.dpi;
    // The same relation gives the degrees per count of a cm/360.
    EXPECT_NEAR(Cm360(Cm360(c.degreesPerCount, c.dpi), c.dpi), c.degreesPerCount, 1e-12);
  }
  EXPECT_EQ(Cm360(0.0, 800.0), 0.0);
  EXPECT_EQ(Cm360(0.022, 0.0), 0.0);
  EXPECT_EQ(Cm360(-1.0, 800.0), 0.0);
}

struct FitCase {
  double wanted;
  float sliderMin;
  float position;
  bool clamped;
};

TEST(AimUnitsTest, SliderPositionOfASensitivityTakesTheNearestEndBeyondTheRange) {
  const FitCase cases[] = {
      {0.255, 0.0f, 0.5f, false}, {0.01, 0.0f, 0.0f, false},
      {0.5, 0.0f, 1.0f, false},   {0.044, 0.0f, 0.0693877f, false},  // 0.022 x 2
      {0.005, 0.0f, 0.0f, true},  {0.9, 0.0f, 1.0f, true},
      {0.059, 0.1f, 0.1f, false},  // the aiming slider starts at 0.1
      {0.03, 0.1f, 0.1f, true},
  };
  for (const FitCase& c : cases) {
    const SliderFit fit = SliderPositionFor(c.wanted, 0.01f, 0.5f, c.sliderMin, 1.0f);
    EXPECT_NEAR(fit.position, c.position, 1e-6) << c.wanted;
    EXPECT_EQ(fit.clamped, c.clamped) << c.wanted;
  }
}

struct FovCase {
  float horizontal;
  float aspect;
  float vertical;
};

TEST(AimUnitsTest, HorizontalAndVerticalFieldsOfViewAtCommonAspects) {
  const FovCase cases[] = {
      {91.4928f, 16.0f / 9.0f, 60.0f},  // the default
      {103.0f, 16.0f / 9.0f, 70.5328f}, {75.1782f, 4.0f / 3.0f, 60.0f},   {103.0f, 4.0f / 3.0f, 86.6320f},
      {106.8264f, 21.0f / 9.0f, 60.0f}, {103.0f, 21.0f / 9.0f, 56.6305f},
  };
  for (const FovCase& c : cases) {
    EXPECT_NEAR(VerticalFov(c.horizontal, c.aspect), c.vertical, 0.001f) << c.horizontal << " at " << c.aspect;
    EXPECT_NEAR(HorizontalFov(c.vertical, c.aspect), c.horizontal, 0.001f) << c.vertical << " at " << c.aspect;
  }
  EXPECT_NEAR(DefaultHorizontalFov(), 91.4928f, 0.001f);
}

}  // namespace
