// The engine's random numbers: seeded runs repeat, ranges hold their ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirEnds) {
  Random::Seed(7);
  std::vector<int> a;
  for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 5));
  // Seeding again with the same number restarts the sequence, so the same 20 values must follow.
  Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 5), a[static_cast<std::size_t>(i)]);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    // The integer range excludes its upper end, so 2 is the highest value here; the float range
    // below may return its upper end.
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = Random::Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
    sawLow |= v == 0;
    sawHigh |= v == 2;
    Vec2 c = Random::InsideUnitCircle();
    // The small excess over 1 allows for float rounding at the rim.
    ASSERT_LE(c.x * c.x + c.y * c.y, 1.0001f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its lower end.
  EXPECT_EQ(Random::Range(4, 4), 4);
}

// A visual effect drawing more or fewer numbers never moves what the game draws.
TEST(RandomTest, CosmeticDrawsLeaveTheDefaultStreamAndStreamsOfOneSeedDiffer) {
  Random::Seed(11);
  std::vector<std::uint32_t> plain;
  for (int i = 0; i < 8; ++i) plain.push_back(Random::NextU32());
  Random::Seed(11);
  for (int i = 0; i < 8; ++i) {
    // Makes i cosmetic draws before draw i, so a shared state would already show at the second
    // value.
    for (int k = 0; k < i; ++k) Random::Cosmetic().InsideUnitCircle();
    EXPECT_EQ(Random::NextU32(), plain[static_cast<std::size_t>(i)]);
  }

  RandomStream a(DeriveStreamSeed(5, 0)), b(DeriveStreamSeed(5, 1)), again(DeriveStreamSeed(5, 0));
  int same = 0;
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t x = a.NextU32();
    same += x == b.NextU32();
    EXPECT_EQ(x, again.NextU32());
  }
  // Tolerates a single chance match in 64 draws.
  EXPECT_LT(same, 2);
}
