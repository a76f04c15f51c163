// The performance readout's statistics against known frame times, and the frame log's
// lines.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLog.h"
#include "engine/core/FrameStats.h"
#include "support/Process.h"

namespace {

using engine::FrameStats;

struct Frames {
  int frames;
  float seconds;
};

struct StatsCase {
  const char* name;
  // Seconds of history that count towards both rates.
  float window;
  std::vector<Frames> runs;  // oldest first
  // Frames divided by their total time, not the mean of the single rates: 99 frames of 0.01 s and
  // one of 0.05 s last 1.04 s, which gives about 96.2.
  float averageFps;
  // The inverse of the mean time of the slowest hundredth of the frames: 0.04 s and 0.02 s give 2
  // / 0.06, about 33.3.
  float onePercentLowFps;
};

TEST(FrameStatsTest, AverageAndOnePercentLowOfKnownSequences) {
  const StatsCase cases[] = {
      {"steady 100 fps", 5.0f, {{300, 0.01f}}, 100.0f, 100.0f},
      // 100 frames: the slowest one is the 1%.
      {"one hitch in a hundred", 5.0f, {{99, 0.01f}, {1, 0.05f}}, 100.0f / 1.04f, 20.0f},
      // 200 frames: the two slowest are the 1%, averaged.
      {"two hitches in two hundred",
       5.0f,
       {{100, 0.01f}, {1, 0.04f}, {97, 0.01f}, {1, 0.02f}, {1, 0.01f}},
       200.0f / 2.04f,
       2.0f / 0.06f},
      // Fewer than a hundred frames: the single slowest.
      {"short run", 5.0f, {{10, 0.02f}, {1, 0.1f}}, 11.0f / 0.3f, 10.0f},
      // A hitch older than the window no longer counts.
      {"hitch out of the window", 1.0f, {{1, 0.5f}, {150, 0.01f}}, 100.0f, 100.0f},
  };
  for (const StatsCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameStats stats(c.window);
    for (const Frames& r : c.runs)
      for (int i = 0; i < r.frames; ++i) stats.Add(r.seconds, r.seconds * 0.5f);
    // The tolerance is relative, a hundredth of a percent, to allow for rounding in the summed
    // float times.
    EXPECT_NEAR(stats.AverageFps(), c.averageFps, c.averageFps * 1e-4f);
    EXPECT_NEAR(stats.OnePercentLowFps(), c.onePercentLowFps, c.onePercentLowFps * 1e-4f);
    EXPECT_FLOAT_EQ(stats.lastFrameSeconds(), c.runs.back().seconds);
    EXPECT_FLOAT_EQ(stats.lastInputToSwapSeconds(), c.runs.back().seconds * 0.5f);
  }
  FrameStats empty;
  // With no frames there is no time to divide by, and both rates read 0.
  EXPECT_EQ(empty.AverageFps(), 0.0f);
  EXPECT_EQ(empty.OnePercentLowFps(), 0.0f);
}

TEST(FrameStatsTest, TheGraphShowsTheLastFramesOldestFirst) {
  FrameStats stats;
  for (int i = 1; i <= 3; ++i) stats.Add(0.001f * static_cast<float>(i), 0.0f);
  // The newest frame sits at the highest index, so after three frames only the top three slots are
  // filled and the ones below read 0.
  const std::size_t last = FrameStats::GRAPH_FRAMES - 1;
  EXPECT_FLOAT_EQ(stats.GraphFrame(last), 0.003f);
  EXPECT_FLOAT_EQ(stats.GraphFrame(last - 2), 0.001f);
  EXPECT_EQ(stats.GraphFrame(last - 3), 0.0f);  // before the first frame
  for (int i = 0; i < 1000; ++i) stats.Add(0.002f, 0.0f);
  stats.Add(0.009f, 0.0f);
  EXPECT_FLOAT_EQ(stats.GraphFrame(last), 0.009f);
  EXPECT_FLOAT_EQ(stats.GraphFrame(0), 0.002f);
  // The ring wraps past its capacity without losing the newest frames.
  for (std::size_t i = 0; i < FrameStats::CAPACITY + 10; ++i) stats.Add(0.004f, 0.0f);
  EXPECT_EQ(stats.count(), FrameStats::CAPACITY);
  // More frames than the ring holds have been added, so every older time is overwritten and the
  // rate is 1 / 0.004.
  EXPECT_NEAR(stats.AverageFps(), 250.0f, 0.1f);
}

TEST(FrameLogTest, WritesOneLinePerFrameInMilliseconds) {
  // Declared before the log, so the directory is removed only after the log object is gone.
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/frames.log";
  auto opened = engine::FrameLog::Open(path);
  ASSERT_TRUE(opened.ok()) << opened.error();
  std::unique_ptr<engine::FrameLog> log = std::move(opened.value());
  for (std::uint64_t f = 1; f <= 3; ++f) log->Add(f, 0.0165f, 0.0042f);
  // Closed before the file is read back, so that all lines have reached it.
  log->Close();
  log->Add(4, 1.0f, 1.0f);  // after closing: ignored
  EXPECT_EQ(log->written(), 3u);

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // A header and three frames. Times are given in seconds and written in milliseconds with three
  // decimals: 0.0165 becomes 16.500.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "frame frame_ms input_to_swap_ms");
  EXPECT_EQ(lines[1], "1 16.500 4.200");
  EXPECT_EQ(lines[3], "3 16.500 4.200");
  // Open does not create missing directories, it reports an error.
  EXPECT_FALSE(engine::FrameLog::Open(dir.path() + "/missing/frames.log").ok());
}

}  // namespace
