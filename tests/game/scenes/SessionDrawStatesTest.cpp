// A played session draws with no combination of GL state (program, blending, depth,
// target, texture format) that the scene had not drawn before its first frame of play:
// through the session, its end and the results sliding in over the arena, at the full
// render scale and at a smaller one (the 3D view drawn into a framebuffer of its own
// format). A software rasteriser compiles a shader variant the first time it meets
// one, milliseconds in that frame; the scene load draws what play needs first.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "support/OffscreenRenderer.h"
#include "support/Process.h"

namespace {

using aimwell::Gamedatamanager;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct ScaleCase {
  const char* name;
  float renderScale;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

// The leak exemption comes before the context and ends after it.
class SessionDrawStatesTest : public ::testing::TestWithParam<ScaleCase>,
                              private testsupport::IgnoreLeaksHere,
                              public testsupport::OffscreenRenderer {
 protected:
  SessionDrawStatesTest() : OffscreenRenderer(WIDTH, HEIGHT) {
    if (!renderer()) return;
    engine::InputSystem::Get().SetScreenSize(WIDTH, HEIGHT);
    engine::PlayerPrefs::Open(dataDir.path());
  }
  ~SessionDrawStatesTest() override {
    engine::PlayerPrefs::Close();
    ShutDown();
  }
  void SetUp() override {
    if (!renderer()) GTEST_SKIP() << "no GL context on this machine";
  }

  testsupport::TempDir dataDir;
};

TEST_P(SessionDrawStatesTest, NoDrawStateIsFirstUsedAfterTheSessionStarts) {
  renderer()->SetRenderScale(GetParam().renderScale);
  aimwell::RegisterScenes();
  engine->LoadSceneNow(aimwell::INIT_SCENE);
  host->Step(1);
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

INSTANTIATE_TEST_SUITE_P(RenderScales, SessionDrawStatesTest,
                         ::testing::Values(ScaleCase{"Full", 1.0f}, ScaleCase{"ThreeQuarters", 0.75f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.name; });

}  // namespace
