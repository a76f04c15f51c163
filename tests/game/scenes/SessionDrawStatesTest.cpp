// A played session draws with no combination of GL state (program, blending, depth,
// texture format) that the scene had not drawn before its first frame of play: through
// the session with its bursts of particles, its end and the results sliding in over the
// arena. A software rasteriser compiles a shader variant the first time it meets one,
// milliseconds in that frame; the scene load draws what play needs first (without the
// particle pass's warm-up, the first hit met a new one).

#include <gtest/gtest.h>

#include <cstddef>

#include "game/autoplay/AutoplayDriver.h"
#include "game/session/Gamedatamanager.h"
#include "support/ScreenRenderFixture.h"

namespace {

using aimwell::Gamedatamanager;
using SessionDrawStatesTest = testsupport::ScreenRenderTest;

TEST_P(SessionDrawStatesTest, NoDrawStateIsFirstUsedAfterTheSessionStarts) {
  LoadInitScene();
  aimwell::AutoplayConfig config;
  config.mode = aimwell::TrainingMode::Flicking;
  config.sessionSeconds = 4.0f;
  config.skill = 0.8f;  // hits: bursts of particles
  aimwell::AutoplayDriver driver(config);
  std::size_t atStart = 0;
  bool started = false;
  for (int i = 0; i < 900 && !driver.finished(); ++i) {
    driver.Tick();
    if (driver.finished()) break;
    host->Step(1);
    if (!started && Gamedatamanager::IsSessionPlaying()) {
      started = true;
      atStart = renderer()->drawStatesUsed();
    }
  }
  ASSERT_EQ(driver.phase(), aimwell::AutoplayDriver::Phase::Finished) << driver.error();
  ASSERT_TRUE(started);
  ASSERT_GT(driver.result().hits, 0);
  ASSERT_GT(atStart, 0u);
  host->Step(20);  // the results slide in over the frozen arena
  EXPECT_EQ(renderer()->drawStatesUsed(), atStart);
}

INSTANTIATE_TEST_SUITE_P(Windows, SessionDrawStatesTest, ::testing::Values(testsupport::WindowSize{1280, 720}),
                         testsupport::WindowSizeName);

}  // namespace
