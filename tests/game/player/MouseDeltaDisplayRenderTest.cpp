// The game scene's raw mouse debug display through the GL renderer in an offscreen
// context: hidden at first, shown by the debug key as a panel below the HUD's top
// bar, at a 16:9 window and at a wide phone's aspect.
// With AIMWELL_KEEP_RENDERS set the rendered pictures are written to the working
// folder (_debugdisplay<width>.png) to look at; they always are on a failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screenshot.h"
#include "game/session/Gamedatamanager.h"
#include "support/ScreenRenderFixture.h"

namespace {

using aimwell::Gamedatamanager;
using testsupport::Picture;
using testsupport::WindowSize;

class MouseDeltaDisplayRenderTest : public testsupport::ScreenRenderTest {
 protected:
  /// Mean brightness (0..255) of a box given in layout units of the 1080-high canvas
  /// from the top-left corner.
  double Brightness(const Picture& p, float x0, float y0, float x1, float y1) const {
    const float unit = static_cast<float>(size.height) / 1080.0f;
    const engine::Color mean = p.Mean(static_cast<int>(x0 * unit), static_cast<int>(y0 * unit),
                                      static_cast<int>(x1 * unit), static_cast<int>(y1 * unit));
    return (mean.r + mean.g + mean.b) / 3.0 * 255.0;
  }
};

TEST_P(MouseDeltaDisplayRenderTest, TheDebugKeyShowsThePanelWithItsText) {
  LoadInitScene();
  ASSERT_NE(Gamedatamanager::Instance.get(), nullptr);
  Gamedatamanager::Instance->LoadGameMode(static_cast<std::int32_t>(Gamedatamanager::TrainingMode::Flicking));
  host->Step(2);
  const Picture before = RenderFrame();
  engine::InputSystem::Get().SetButton("DebugDisplay", true);
  host->Step();
  engine::InputSystem::Get().SetButton("DebugDisplay", false);
  const Picture shown = RenderFrame();
  ASSERT_EQ(shown.width, size.width);

  // The panel (dark, 480 x 236 units at 40, 154 from the top-left) with light text
  // inside its padding; the same box held the brighter arena before.
  const double panelEdge = Brightness(shown, 44.0f, 370.0f, 60.0f, 386.0f);
  EXPECT_LT(panelEdge, 60.0);
  EXPECT_GT(Brightness(before, 44.0f, 370.0f, 60.0f, 386.0f), panelEdge + 20.0);
  EXPECT_GT(Brightness(shown, 64.0f, 178.0f, 480.0f, 366.0f), panelEdge + 5.0);  // text strokes
  if (HasFailure() || std::getenv("AIMWELL_KEEP_RENDERS"))
    (void)engine::WritePng("_debugdisplay" + std::to_string(size.width) + ".png", shown.rgba, shown.width,
                           shown.height);
}

INSTANTIATE_TEST_SUITE_P(Windows, MouseDeltaDisplayRenderTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}), testsupport::WindowSizeName);

}  // namespace
