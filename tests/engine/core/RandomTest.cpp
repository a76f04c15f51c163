// The engine's random numbers: seeded runs repeat, ranges hold their ends.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirEnds) {
  Random::Seed(7);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 5));
  Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 5), a[static_cast<std::size_t>(i)]);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = Random::Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
    sawLow |= v == 0;
    sawHigh |= v == 2;
    Vec2 c = Random::InsideUnitCircle();
    ASSERT_LE(c.x * c.x + c.y * c.y, 1.0001f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(Random::Range(4, 4), 4);
}
