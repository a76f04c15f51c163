// Token buckets on a controlled clock.
#include <gtest/gtest.h>

#include "RateLimiter.h"

namespace aimwell::server::test {

namespace {

using namespace std::chrono_literals;
using Clock = RateLimiter::Clock;

TEST(RateLimiterTest, BurstOfTwiceTheRateThenRefillAtTheRate) {
  RateLimiter limiter(2);  // 2 a second, burst 4
  Clock::time_point t0{};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(limiter.Take("a", t0), 0) << i;
  EXPECT_EQ(limiter.Take("a", t0), 1);          // the next token comes in 0.5 s: wait 1 s
  EXPECT_EQ(limiter.Take("b", t0), 0);          // buckets are per key
  EXPECT_EQ(limiter.Take("a", t0 + 500ms), 0);  // one token refilled
  EXPECT_NE(limiter.Take("a", t0 + 600ms), 0);
  EXPECT_EQ(limiter.Take("a", t0 + 100s), 0);  // refills up to the burst only
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("a", t0 + 100s), 0);
  EXPECT_NE(limiter.Take("a", t0 + 100s), 0);
}

TEST(RateLimiterTest, SlowRatesAskForLongerWaitsAndZeroTurnsItOff) {
  RateLimiter slow(0.1);  // twice the rate is below one request: the burst is still one
  Clock::time_point t0{};
  EXPECT_EQ(slow.Take("a", t0), 0);
  EXPECT_EQ(slow.Take("a", t0), 10);
  EXPECT_EQ(slow.Take("a", t0 + 5s), 5);
  EXPECT_EQ(slow.Take("a", t0 + 10s), 0);
  RateLimiter off(0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(off.Take("a", t0), 0);
}

TEST(RateLimiterTest, ManyIdleKeysAreForgottenNotKeptForever) {
  RateLimiter limiter(1);
  Clock::time_point t0{};
  for (int i = 0; i < 10000; ++i) limiter.Take("key" + std::to_string(i), t0 + std::chrono::seconds(i));
  // A key seen long ago starts again with a full bucket.
  EXPECT_EQ(limiter.Take("key0", t0 + 20000s), 0);
  EXPECT_EQ(limiter.Take("key0", t0 + 20000s), 0);
}

}  // namespace

}  // namespace aimwell::server::test
