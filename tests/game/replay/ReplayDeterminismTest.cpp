// A replay plays its session again exactly: every mode, at 60 and 240 frames per
// second, recorded with the simulated player and played back in the same game; the
// result and the per-target measures are the session's. Visual effects drawing more
// random numbers change nothing.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/analysis/SessionBreakdown.h"
#include "game/analysis/SessionMeasures.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/replay/ReplayDriver.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/SessionReplay.h"
#include "game/session/AllTimeHistory.h"
#include "game/session/RecordKeys.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::AutoplayDriver;
using aimwell::Gamedatamanager;
using aimwell::ReplayDriver;
using Mode = Gamedatamanager::TrainingMode;

struct ReplayCase {
  Mode mode;
  int hz;
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << aimwell::TrainingModeName(c.mode) << " " << c.hz; }

class ReplayDeterminismTest : public testsupport::SessionTest, public ::testing::WithParamInterface<ReplayCase> {
 protected:
  void SetUp() override {
    host.SetFrameTime(1.0f / static_cast<float>(GetParam().hz));
    ASSERT_NE(LoadInit(), nullptr);
  }

  /// Plays one autoplay session of `seconds`; returns its recording.
  aimwell::SessionReplayData Record(float seconds) {
    aimwell::AutoplayConfig config;
    config.mode = GetParam().mode;
    config.sessionSeconds = seconds;
    AutoplayDriver driver(config);
    const int budget = static_cast<int>(seconds * static_cast<float>(GetParam().hz)) + 300;
    for (int i = 0; i < budget && !driver.finished(); ++i) {
      driver.Tick();
      if (!driver.finished()) host.Step(1);
    }
    EXPECT_EQ(driver.phase(), AutoplayDriver::Phase::Finished) << driver.error();
    original = driver.result();
    const aimwell::SessionReplayData* recording = aimwell::SessionReplay::Get().lastRecording();
    EXPECT_NE(recording, nullptr);
    return recording ? *recording : aimwell::SessionReplayData{};
  }

  /// Plays `replay` back, running `perFrame` before each of its frames.
  template <typename F>
  void Play(ReplayDriver& driver, F perFrame) {
    const int budget = static_cast<int>(driver.frameCount()) + 300;
    for (int i = 0; i < budget && !driver.finished(); ++i) {
      driver.Tick();
      if (driver.finished()) break;
      perFrame();
      host.SetFrameTime(driver.NextFrameTime(1.0f / static_cast<float>(GetParam().hz)));
      host.Step(1);
    }
  }

  aimwell::AutoplayResult original;
};

TEST_P(ReplayDeterminismTest, TheReplayEndsAsTheSessionDidWithTheSameMeasures) {
  const aimwell::SessionReplayData recording = Record(3.0f);
  ASSERT_GT(recording.frames.size(), 0u);
  EXPECT_EQ(recording.result.score, original.score);
  EXPECT_EQ(recording.result.shots, original.shots);
  const aimwell::SessionBreakdown before = aimwell::SummarizeSession(aimwell::CurrentSessionMeasures());
  ASSERT_GT(before.shots, 0);

  // Played from the file the store keeps with the session, while the cosmetic stream
  // is drawn from unevenly.
  ASSERT_TRUE(engine::PlayerPrefs::WaitForWrites().ok());
  auto sessions = aimwell::LoadAllTimeSessions(GetParam().mode);
  ASSERT_TRUE(sessions.ok()) << sessions.error();
  ASSERT_EQ(sessions->size(), 1u);
  EXPECT_EQ(sessions->front().score, original.score);
  auto file = aimwell::LoadSessionReplay(sessions->front().id);
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_TRUE(file.value());
  auto decoded = aimwell::DecodeReplay(file.value()->data(), file.value()->size());
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  int frame = 0;
  ReplayDriver driver(decoded->replay);
  Play(driver, [&frame] {
    for (int k = 0; k < frame % 7; ++k) engine::Random::Cosmetic().NextU32();
    ++frame;
  });
  ASSERT_EQ(driver.phase(), ReplayDriver::Phase::Finished) << driver.error();
  EXPECT_TRUE(driver.matched());
  EXPECT_EQ(driver.result(), recording.result);
  EXPECT_EQ(driver.framesPlayed(), recording.frames.size());
  EXPECT_EQ(aimwell::SummarizeSession(aimwell::CurrentSessionMeasures()), before);

  // A replay stores nothing: the history still holds the one session.
  EXPECT_EQ(Gamedatamanager::LoadHistory(GetParam().mode).sessions.size(), 1u);
}

// The check is real: a replay whose input was changed ends otherwise and says so.
class ReplayMismatchTest : public ReplayDeterminismTest {};

TEST_P(ReplayMismatchTest, AReplayThatEndsOtherwiseIsReportedAsADeterminismFault) {
  aimwell::SessionReplayData recording = Record(3.0f);
  ASSERT_GT(recording.result.hits, 0);
  for (aimwell::ReplayFrame& f : recording.frames) f.yaw += 90.0f;  // looking at the wall
  engine::LogCapture log;
  ReplayDriver driver(recording);
  Play(driver, [] {});
  ASSERT_EQ(driver.phase(), ReplayDriver::Phase::Finished) << driver.error();
  EXPECT_FALSE(driver.matched());
  EXPECT_NE(driver.result(), recording.result);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Replay determinism fault"));
}

INSTANTIATE_TEST_SUITE_P(Flicking, ReplayMismatchTest, ::testing::Values(ReplayCase{Mode::Flicking, 60}));

INSTANTIATE_TEST_SUITE_P(Modes, ReplayDeterminismTest,
                         ::testing::Values(ReplayCase{Mode::Flicking, 60}, ReplayCase{Mode::Flicking, 240},
                                           ReplayCase{Mode::Tracking, 60}, ReplayCase{Mode::Tracking, 240},
                                           ReplayCase{Mode::Switching, 60}, ReplayCase{Mode::Switching, 240},
                                           ReplayCase{Mode::Headshot, 60}, ReplayCase{Mode::Headshot, 240},
                                           ReplayCase{Mode::Strafing, 60}, ReplayCase{Mode::Strafing, 240}),
                         [](const auto& info) {
                           return std::string(aimwell::TrainingModeName(info.param.mode)) +
                                  std::to_string(info.param.hz);
                         });

}  // namespace
