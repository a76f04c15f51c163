// Whole sessions through the real scenes ("Init", then "Game") with the simulated
// player at 60 frames per second and a 5 second countdown.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/player/CharacterFire.h"
#include "game/scenes/GameScene.h"
#include "game/session/RecordKeys.h"
#include "game/targets/BotHealth.h"
#include "game/targets/SpawnManager.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::AutoplayDriver;
using aimwell::Gamedatamanager;
using Mode = Gamedatamanager::TrainingMode;

// Runs complete sessions by letting the simulated player's driver act and then stepping the host
// by one frame, over and over, until the driver finishes or fails. The mode tests then compare the
// driver's result with what was stored. The input tests listen in on the same run and check the
// values that were delivered. At 60 frames per second this length makes 300 frames of play, a
// number the input tests also write out directly.
constexpr float SESSION_SECONDS = 5.0f;

class FullSessionTest : public testsupport::SessionTest {
 protected:
  void SetUp() override { ASSERT_NE(LoadInit(), nullptr); }

  /// Runs the driver to the end (or a generous frame budget); `perFrame` runs after
  /// every frame of play.
  template <typename F>
  void Play(AutoplayDriver& driver, F perFrame) {
    // 300 frames of play plus 200 for loading and the countdown gives 500. Running out of them
    // ends the loop without a failure, so callers must check the driver's phase afterwards.
    const int budget = static_cast<int>(SESSION_SECONDS * 60.0f) + 200;
    for (int i = 0; i < budget && !driver.finished(); ++i) {
      driver.Tick();
      // The driver can finish inside Tick. Leaving here keeps the host from running another frame,
      // so the caller sees the state just as the session ended.
      if (driver.finished()) break;
      host.Step(1);
      // Frames before play begins are skipped, so a callback can rely on the game scene being
      // there.
      if (driver.phase() == AutoplayDriver::Phase::Playing) perFrame();
    }
  }

  static AutoplayDriver MakeDriver(Mode mode) {
    aimwell::AutoplayConfig config;
    config.mode = mode;
    config.skill = 0.8f;
    config.sessionSeconds = SESSION_SECONDS;
    return AutoplayDriver(config);
  }
};

// The name serves as the test's suffix and also as the mode text expected in the result, so it
// must match that text exactly.
struct ModeCase {
  const char* name;
  Mode mode;
  bool botsDie;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class FullSessionModeTest : public FullSessionTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FullSessionModeTest, PlaysTheWholeSessionAndStoresItsRecords) {
  const ModeCase& c = GetParam();
  AutoplayDriver driver = MakeDriver(c.mode);
  Play(driver, [] {});
  ASSERT_EQ(driver.phase(), AutoplayDriver::Phase::Finished) << driver.error();
  const aimwell::AutoplayResult& r = driver.result();

  EXPECT_EQ(r.mode, c.name);
  // One and a half frames of tolerance, 0.025 seconds; the frame count below may be 299 to 301.
  EXPECT_NEAR(r.simSeconds, SESSION_SECONDS, 1.5 / 60.0);
  EXPECT_NEAR(static_cast<double>(r.frames), SESSION_SECONDS * 60.0, 1.0);
  EXPECT_GT(r.shots, 0);
  EXPECT_GT(r.hits, 0);
  if (c.botsDie) {
    EXPECT_GT(r.kills, 0);
  } else {
    // Hits are still required in this mode, but not a single kill may be counted.
    EXPECT_EQ(r.kills, 0);
  }
  EXPECT_GT(r.score, 0);

  // Stored as in a played session: one history entry and the high score.
  const Gamedatamanager::ModeHistory history = Gamedatamanager::LoadHistory(c.mode);
  // Exactly one, so a session stored twice fails as surely as one that was not stored.
  ASSERT_EQ(history.sessions.size(), 1u);
  EXPECT_EQ(history.sessions.back().score, r.score);
  EXPECT_NEAR(history.sessions.back().accuracy, r.accuracy, 1e-3f);
  // The default of -1 cannot equal the score, which was checked above to be positive, so a missing
  // key fails.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(aimwell::HighScoreKey(c.mode), -1), r.score);

  // The end of the session empties the arena.
  host.Step(1);
  EXPECT_TRUE(engine::FindObjectsOfType<aimwell::BotHealth>().empty());
  EXPECT_FALSE(aimwell::FindGameSceneRefs().startButton->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Modes, FullSessionModeTest,
                         ::testing::Values(ModeCase{"Flicking", Mode::Flicking, true},
                                           ModeCase{"Tracking", Mode::Tracking, false},
                                           ModeCase{"Switching", Mode::Switching, true},
                                           ModeCase{"Headshot", Mode::Headshot, true},
                                           ModeCase{"Strafing", Mode::Strafing, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// What the simulated player sends is what a mouse could send: pointer movements of
// more than one pixel (or nothing), and presses released in the next frame.
struct InputLog {
  std::vector<engine::InputValue> looks;
  std::vector<bool> fire;  // value of each delivered "Fire"
  // Runs parallel to the list of fire values: both grow in the same handler, so equal indexes
  // describe the same event.
  std::vector<long long> fireFrame;
};

class SimulatedInputTest : public FullSessionTest {
 protected:
  /// Records every "Look" and "Fire" value delivered during the session.
  InputLog PlayAndRecord(Mode mode) {
    InputLog log;
    AutoplayDriver driver = MakeDriver(mode);
    std::vector<engine::HandlerId> bindings;
    long long frame = 0;
    Play(driver, [&] {
      ++frame;
      // Binding waits for the first frame of play, because the component the handlers are bound to
      // belongs to the game scene, and it happens only once. Input from that first frame is
      // therefore not logged. Later events carry the number of play frames completed before them;
      // only the differences between these numbers matter.
      if (!bindings.empty()) return;
      aimwell::GameSceneRefs refs = aimwell::FindGameSceneRefs();
      auto& input = engine::InputSystem::Get();
      bindings.push_back(
          input.Bind("Look", refs.fire.get(), [&log](const engine::InputValue& v) { log.looks.push_back(v); }));
      bindings.push_back(input.Bind("Fire", refs.fire.get(), [&log, &frame](const engine::InputValue& v) {
        log.fire.push_back(v.isPressed);
        log.fireFrame.push_back(frame);
      }));
    });
    // The handlers hold references to the local log and frame counter, so they must be removed
    // before this function returns.
    for (engine::HandlerId id : bindings) engine::InputSystem::Get().Unbind(id);
    EXPECT_EQ(driver.phase(), AutoplayDriver::Phase::Finished);
    return log;
  }
};

TEST_F(SimulatedInputTest, LooksWithWholePixelMovementsAndClicksOneFrameLong) {
  InputLog log = PlayAndRecord(Mode::Switching);
  ASSERT_FALSE(log.looks.empty());
  for (const engine::InputValue& value : log.looks) {
    const engine::Vec2 v = value.vector;
    // A zero vector means no movement and is allowed; any other look value must count as a pointer
    // movement.
    const float sqr = v.x * v.x + v.y * v.y;
    EXPECT_TRUE(sqr == 0.0f || value.IsMovement()) << "a look value taken for a stick " << v.x << "," << v.y;
    EXPECT_EQ(v.x, std::round(v.x));
    EXPECT_EQ(v.y, std::round(v.y));
  }
  // Four events are two full clicks, so the loop below cannot pass on an empty or nearly empty
  // log.
  ASSERT_GE(log.fire.size(), 4u);
  // Walks the events in pairs, press then release: a press at frame 10 needs its release at 11.
  // With an odd count, the final press, cut off by the end of the session, is left out.
  for (std::size_t i = 0; i + 1 < log.fire.size(); i += 2) {
    EXPECT_TRUE(log.fire[i]) << "event " << i;
    EXPECT_FALSE(log.fire[i + 1]) << "event " << i + 1;
    EXPECT_EQ(log.fireFrame[i + 1], log.fireFrame[i] + 1) << "a press lasts one frame";
  }
}

TEST_F(SimulatedInputTest, HoldsFireWhileTracking) {
  InputLog log = PlayAndRecord(Mode::Tracking);
  ASSERT_FALSE(log.fire.empty());
  EXPECT_TRUE(log.fire.front());
  long long longest = 0;
  for (std::size_t i = 0; i + 1 < log.fire.size(); ++i)
    if (log.fire[i] && !log.fire[i + 1]) longest = std::max(longest, log.fireFrame[i + 1] - log.fireFrame[i]);
  // A press still held at the end has no release to measure against, so it is counted up to frame
  // 300: pressed at 12, it lasted 288 frames. The 300 must follow the session length.
  if (log.fire.back()) longest = std::max(longest, 300 - log.fireFrame.back());
  EXPECT_GE(longest, 30) << "fire is held for half a second or more at a time";
}

TEST_F(FullSessionTest, AnUnknownGameSceneFailsTheRunInsteadOfHanging) {
  // Set before the driver starts, so its attempt to enter the game fails. If the driver merely
  // waited, Play would run out of frames and the phase would not be Failed.
  Gamedatamanager::Instance->gameSceneName = "NoSuchScene";
  AutoplayDriver driver = MakeDriver(Mode::Flicking);
  Play(driver, [] {});
  EXPECT_EQ(driver.phase(), AutoplayDriver::Phase::Failed);
  EXPECT_FALSE(driver.error().empty());
}

}  // namespace
