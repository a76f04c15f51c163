// Pacing by present time, simulated: a loop that wakes when told, works for a given
// time, holds its swap as planned and swaps for a given time. Its presents land one
// period apart whatever each frame's work, as long as the work is no longer than the
// recent frames'; a frame that overruns moves the grid instead of bunching the frames
// after it.

#include "engine/platform/PresentPacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using engine::PresentPacer;

constexpr std::int64_t MS = 1'000'000;
constexpr std::int64_t PERIOD = 16'666'667;  // 60 Hz

struct Loop {
  PresentPacer pacer;
  std::int64_t now = 1000 * MS;
  std::vector<std::int64_t> presents;

  // One frame of `work` and a swap of `swap`; returns whether it showed when planned.
  bool Frame(std::int64_t work, std::int64_t swap = MS / 2) {
    const PresentPacer::Plan plan = pacer.Next(now);
    EXPECT_LE(plan.startAt, plan.swapAt);
    EXPECT_LE(plan.swapAt, plan.presentAt);
    now = std::max(now, plan.startAt);
    const std::int64_t ready = now + work;
    const std::int64_t swapStart = std::max(ready, plan.swapAt);
    now = swapStart + swap;
    pacer.Measured(work, swap);
    presents.push_back(now);
    return now <= plan.presentAt;
  }
  std::int64_t Interval(std::size_t i) const { return presents[i] - presents[i - 1]; }
};

TEST(PresentPacerTest, PresentsLandOnTheBeatWhateverEachFramesWork) {
  Loop loop;
  loop.pacer.SetPeriod(PERIOD);
  // Work that varies from frame to frame within what the last frames took.
  const std::int64_t works[] = {10 * MS, 6 * MS, 9 * MS, 7 * MS, 10 * MS, 6 * MS, 8 * MS, 10 * MS};
  for (int round = 0; round < 8; ++round)
    for (std::int64_t w : works) loop.Frame(w);
  // From the second round on the prediction has seen the longest work.
  for (std::size_t i = std::size(works) + 1; i < loop.presents.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loop.Interval(i), PERIOD);
  }
}

TEST(PresentPacerTest, AnOverrunMovesTheGridInsteadOfBunchingFrames) {
  Loop loop;
  loop.pacer.SetPeriod(PERIOD);
  for (int i = 0; i < 40; ++i) loop.Frame(5 * MS);
  const std::size_t late = loop.presents.size();
  EXPECT_FALSE(loop.Frame(30 * MS)) << "a frame longer than the period cannot make its present";
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(loop.Frame(5 * MS));
  EXPECT_GT(loop.Interval(late), PERIOD);
  for (std::size_t i = late + 1; i < loop.presents.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loop.Interval(i), PERIOD) << "no frames back to back after the late one";
  }
}

TEST(PresentPacerTest, ThePredictionFollowsTheRecentFrames) {
  PresentPacer pacer;
  pacer.SetPeriod(PERIOD);
  EXPECT_EQ(pacer.predictedWork(), 0);
  pacer.Measured(12 * MS, 2 * MS);
  for (int i = 1; i < PresentPacer::WINDOW; ++i) pacer.Measured(4 * MS, MS);
  EXPECT_EQ(pacer.predictedWork(), 12 * MS) << "the longest of the window";
  EXPECT_EQ(pacer.predictedSwap(), 2 * MS);
  pacer.Measured(4 * MS, MS);
  EXPECT_EQ(pacer.predictedWork(), 4 * MS) << "the long frame has left the window";
  EXPECT_EQ(pacer.predictedSwap(), MS);

  // A frame starts early by the predicted work, swap and margin and holds its swap.
  const std::int64_t now = 500 * MS;
  const PresentPacer::Plan first = pacer.Next(now);
  EXPECT_EQ(first.startAt, now);
  EXPECT_EQ(first.presentAt, now + 5 * MS + PresentPacer::MARGIN_NANOSECONDS);
  EXPECT_EQ(first.swapAt, first.presentAt - MS);
  const PresentPacer::Plan second = pacer.Next(now + 6 * MS);
  EXPECT_EQ(second.presentAt, first.presentAt + PERIOD);

  // A new period starts a new grid; so does a restart.
  pacer.SetPeriod(PERIOD / 2);
  EXPECT_EQ(pacer.Next(now + 100 * MS).startAt, now + 100 * MS);
  pacer.Restart();
  EXPECT_EQ(pacer.Next(now + 200 * MS).startAt, now + 200 * MS);
}

}  // namespace
