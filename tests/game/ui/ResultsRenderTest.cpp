// The results screen through the GL renderer in an offscreen context, after a played
// session: the panel's window must cover the view where the HUD showed the arena, at
// a 16:9 window and at a wide phone's aspect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"
#include "game/session/Gamedatamanager.h"
#include "game/targets/SpawnManager.h"
#include "support/ScreenRenderFixture.h"

namespace {

using aimwell::Gamedatamanager;
using engine::Color;
using testsupport::Distance;
using testsupport::Picture;
using testsupport::WindowSize;

using ResultsRenderTest = testsupport::ScreenRenderTest;

TEST_P(ResultsRenderTest, ThePanelCoversTheViewAfterASession) {
  LoadInitScene();
  Gamedatamanager* gm = Gamedatamanager::Instance.get();
  ASSERT_NE(gm, nullptr);
  gm->defaultGameDuration = 0.3f;
  gm->LoadGameMode(static_cast<std::int32_t>(Gamedatamanager::TrainingMode::Flicking));
  host->Step(2);
  aimwell::FindGameSceneRefs().spawnManager->StartSession();
  gm->RegisterShot();  // a score of 0: its one dot sits at the graph's bottom, clear of the centre
  gm->RegisterHit();
  const Picture hud = RenderFrame();

  ASSERT_TRUE(host->StepUntil([&] { return gm->CurrentState() == Gamedatamanager::GameState::GameOver; }, 60));
  const Picture results = RenderFrame();
  ASSERT_EQ(results.width, size.width);

  // A strip of the results window left of the graph: 1240 x 920 layout units centred
  // on a canvas 1080 units high, the graph frame 110 units in from its sides.
  const float unit = static_cast<float>(size.height) / 1080.0f;
  const int cx = size.width / 2, cy = size.height / 2;
  const int x0 = cx - static_cast<int>(600.0f * unit), x1 = cx - static_cast<int>(530.0f * unit);
  const int y0 = cy - static_cast<int>(60.0f * unit), y1 = cy + static_cast<int>(60.0f * unit);
  const Color window = results.Mean(x0, y0, x1, y1);
  const Color before = hud.Mean(x0, y0, x1, y1);
  const Color expected = aimwell::gamehud::RESULTS_WINDOW_COLOR;
  EXPECT_LT(Distance(window, expected), 0.03f) << window.r << " " << window.g << " " << window.b;
  EXPECT_GT(Distance(window, before), 0.5f) << before.r << " " << before.g << " " << before.b;

  // Outside the window the view is dimmed, not covered.
  const Color edge = results.Mean(2, cy - 5, 8, cy + 5);
  const Color edgeBefore = hud.Mean(2, cy - 5, 8, cy + 5);
  EXPECT_LT(edge.r + edge.g + edge.b, edgeBefore.r + edgeBefore.g + edgeBefore.b);
  EXPECT_GT(edge.r + edge.g + edge.b, 0.05f);
  // The screen's centre, inside the graph's empty plot: one even colour, with neither the
  // crosshair nor the arena behind the window showing through.
  const int r = static_cast<int>(40.0f * unit) + 2;
  const Color plot = results.Mean(cx - r, cy - r, cx + r, cy + r);
  float worst = 0.0f;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x) worst = std::max(worst, Distance(results.At(x, y), plot));
  EXPECT_LT(worst, 0.005f) << "the crosshair or the arena shows through the results";
  KeepOnFailure(results, "_results" + std::to_string(size.width));
}

INSTANTIATE_TEST_SUITE_P(Windows, ResultsRenderTest, ::testing::Values(WindowSize{640, 360}, WindowSize{1200, 540}),
                         testsupport::WindowSizeName);

}  // namespace
