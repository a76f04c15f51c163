// Watching a replay: pictures at the display's pace run as many recorded frames as
// the time and the speed allow, a pause runs none (the screen still works), and the
// replay still ends as the session did; the bar's controls do what they say.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/SessionReplay.h"
#include "game/scenes/Scenes.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::ReplayDriver;
using aimwell::ReplayPlayback;
using aimwell::SessionReplay;

class ReplayPlaybackTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    host.SetFrameTime(1.0f / 240.0f);
    ASSERT_NE(LoadInit(), nullptr);
    aimwell::AutoplayConfig config;
    config.mode = aimwell::TrainingMode::Flicking;
    config.sessionSeconds = 2.0f;
    aimwell::AutoplayDriver driver(config);
    for (int i = 0; i < 1000 && !driver.finished(); ++i) {
      driver.Tick();
      if (!driver.finished()) host.Step(1);
    }
    ASSERT_NE(SessionReplay::Get().lastRecording(), nullptr);
    recording.replay = *SessionReplay::Get().lastRecording();
  }
  void TearDown() override { ReplayPlayback::Discard(); }

  /// One picture `seconds` after the last, as the desktop host runs it.
  void Picture(float seconds) {
    host.SetFrameTime(ReplayPlayback::PlanFrame(seconds));
    host.Step(1);
  }
  void StartWatching() {
    ReplayPlayback::Start(recording);
    for (int i = 0; i < 10 && ReplayPlayback::Current()->driver().phase() != ReplayDriver::Phase::Playing; ++i)
      Picture(1.0f / 60.0f);
    ASSERT_EQ(ReplayPlayback::Current()->driver().phase(), ReplayDriver::Phase::Playing);
  }
  static void Click(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent<engine::Button>()->onClick.Raise();
  }

  aimwell::ReplayFileContents recording;
};

TEST_F(ReplayPlaybackTest, EachPictureRunsTheFramesItsTimeAndSpeedCoverAndAPauseRunsNone) {
  StartWatching();
  const std::size_t first = SessionReplay::Get().framesBegun();
  EXPECT_EQ(first, 1u);  // the start's own picture ran the first frame

  Picture(1.0f / 60.0f);  // 1x: a 60 Hz picture covers four 240 Hz frames
  EXPECT_EQ(SessionReplay::Get().framesBegun(), first + 4);

  Click("ReplaySpeed2x");
  Picture(1.0f / 60.0f);
  EXPECT_EQ(SessionReplay::Get().framesBegun(), first + 12);

  Click("ReplaySpeed0.25x");
  Picture(1.0f / 60.0f);  // one frame's time
  EXPECT_EQ(SessionReplay::Get().framesBegun(), first + 13);
  Picture(1.0f / 120.0f);  // half of one: shown, nothing moves
  EXPECT_EQ(SessionReplay::Get().framesBegun(), first + 13);
  EXPECT_TRUE(engine::Engine::Current().simulationPaused());

  Click("ReplayPause");
  EXPECT_TRUE(ReplayPlayback::Current()->paused());
  const double clock = engine::Time::timeAsDouble();
  for (int i = 0; i < 30; ++i) Picture(1.0f / 60.0f);
  EXPECT_EQ(SessionReplay::Get().framesBegun(), first + 13);
  EXPECT_EQ(engine::Time::timeAsDouble(), clock);  // the game clock stood still

  Click("ReplayPause");
  Click("ReplaySpeed1x");
  for (int i = 0; i < 2000 && !ReplayPlayback::Current()->driver().finished(); ++i) Picture(1.0f / 60.0f);
  ASSERT_EQ(ReplayPlayback::Current()->driver().phase(), ReplayDriver::Phase::Finished)
      << ReplayPlayback::Current()->driver().error();
  EXPECT_TRUE(ReplayPlayback::Current()->driver().matched());
  EXPECT_NE(ReplayPlayback::Current()->StatusText().find("ended as recorded"), std::string::npos);
}

TEST_F(ReplayPlaybackTest, LeavingGoesBackToTheMenuAndTheLiveGameIsItselfAgain) {
  StartWatching();
  Click("ReplayLeave");
  host.Step(2);
  EXPECT_EQ(ReplayPlayback::Current(), nullptr);
  EXPECT_FALSE(SessionReplay::Get().playing());
  EXPECT_FALSE(engine::Engine::Current().simulationPaused());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
}

}  // namespace
