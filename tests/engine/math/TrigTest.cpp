// The deterministic trigonometry against the C library: within one unit in the last
// place of the double-precision result rounded to float, over sweeps and random
// arguments, and the C library's answers for zeros, infinities and NaN.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Trig.h"

namespace {

using engine::Mathf::Acos;
using engine::Mathf::Asin;
using engine::Mathf::Atan2;
using engine::Mathf::Tan;

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Distance in representable floats (0: the same value; +0 and -0 are one apart).
int64_t UlpDistance(float a, float b) {
  auto key = [](float f) {
    const auto bits = static_cast<int64_t>(std::bit_cast<uint32_t>(f));
    return bits & 0x80000000 ? 0x80000000 - bits : bits;
  };
  const int64_t d = key(a) - key(b);
  return d < 0 ? -d : d;
}

// Checks `ours` against the reference on every argument; reports the worst case.
void ExpectWithinOneUlp(const std::string& name, const std::vector<float>& args,
                        const std::function<float(float)>& ours, const std::function<double(double)>& reference) {
  int64_t worst = 0;
  float worstArg = 0;
  for (float a : args) {
    const int64_t d = UlpDistance(ours(a), static_cast<float>(reference(a)));
    if (d > worst) {
      worst = d;
      worstArg = a;
    }
  }
  EXPECT_LE(worst, 1) << name << " worst at " << worstArg << ": " << ours(worstArg) << " vs "
                      << static_cast<float>(reference(worstArg));
}

std::vector<float> Sweep(float lo, float hi, int steps) {
  std::vector<float> v;
  for (int i = 0; i <= steps; ++i) v.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps));
  return v;
}

TEST(TrigTest, Atan2MatchesTheLibraryOverEveryQuadrantAndScale) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-40, 40);
  int64_t worst = 0;
  for (int i = 0; i < 200000; ++i) {
    const float y = std::ldexp(unit(rng), exponent(rng));
    const float x = i % 2 ? std::ldexp(unit(rng), exponent(rng)) : unit(rng);  // also ratios near 1
    const float expected = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    const int64_t d = UlpDistance(Atan2(y, x), expected);
    ASSERT_LE(d, 1) << "atan2(" << y << ", " << x << ") = " << Atan2(y, x) << ", expected " << expected;
    worst = std::max(worst, d);
    EXPECT_LE(UlpDistance(Atan2(y, x), std::atan2(y, x)), 2) << y << ", " << x;
  }
  EXPECT_LE(worst, 1);
}

TEST(TrigTest, Atan2FollowsTheLibraryOnZerosInfinitiesAndNaN) {
  // Exact answers wherever an argument is zero or infinite.
  const std::vector<float> special = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, -3e20f, INF, -INF};
  for (float y : special) {
    for (float x : special) {
      if (std::isfinite(x) && std::isfinite(y) && x != 0.0f && y != 0.0f) continue;
      const float expected = std::atan2(y, x);
      EXPECT_EQ(std::bit_cast<uint32_t>(Atan2(y, x)), std::bit_cast<uint32_t>(expected))
          << "atan2(" << y << ", " << x << ") = " << Atan2(y, x) << ", expected " << expected;
    }
  }
  EXPECT_TRUE(std::isnan(Atan2(NaN, 1.0f)));
  EXPECT_TRUE(std::isnan(Atan2(1.0f, NaN)));
}

TEST(TrigTest, AsinAndAcosMatchTheLibraryUpToTheEnds) {
  std::vector<float> args = Sweep(-1.0f, 1.0f, 400000);
  // The floats next to +-1 and 0, where the slope is steepest or the sign matters.
  for (float f = 1.0f; f > 0.999f; f = std::nextafter(f, 0.0f)) {
    args.push_back(f);
    args.push_back(-f);
  }
  for (float f = 1e-38f; f < 1e-3f; f *= 1.37f) {
    args.push_back(f);
    args.push_back(-f);
  }
  ExpectWithinOneUlp("asin", args, Asin, [](double v) { return std::asin(v); });
  ExpectWithinOneUlp("acos", args, Acos, [](double v) { return std::acos(v); });
  EXPECT_EQ(std::bit_cast<uint32_t>(Asin(-0.0f)), std::bit_cast<uint32_t>(-0.0f));
  for (float outside : {1.0000001f, -1.0000001f, 2.0f, INF, -INF, NaN}) {
    EXPECT_TRUE(std::isnan(Asin(outside))) << outside;
    EXPECT_TRUE(std::isnan(Acos(outside))) << outside;
  }
}

TEST(TrigTest, TanMatchesTheLibraryNearItsPolesAndFarOut) {
  std::vector<float> args = Sweep(-10.0f, 10.0f, 400000);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> wide(-1.0e6f, 1.0e6f);
  for (int i = 0; i < 100000; ++i) args.push_back(wide(rng));
  // The floats around each multiple of pi/2 up to 100 quarter turns.
  for (int k = -100; k <= 100; ++k) {
    float f = static_cast<float>(k * 1.5707963267948966);
    for (int i = 0; i < 8; ++i) f = std::nextafter(f, -INF);
    for (int i = 0; i < 16; ++i, f = std::nextafter(f, INF)) args.push_back(f);
  }
  for (float f = 1e-38f; f < 1e-3f; f *= 1.37f) args.push_back(f);
  ExpectWithinOneUlp("tan", args, Tan, [](double v) { return std::tan(v); });
  EXPECT_EQ(std::bit_cast<uint32_t>(Tan(-0.0f)), std::bit_cast<uint32_t>(-0.0f));
  for (float bad : {INF, -INF, NaN}) EXPECT_TRUE(std::isnan(Tan(bad))) << bad;
}

}  // namespace
