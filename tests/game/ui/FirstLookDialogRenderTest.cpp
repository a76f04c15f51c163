// The first-start look question through the GL renderer, at a 16:9 window and at a
// wide phone's aspect: its window covers the menu where it lies. With AIMWELL_SCREENSHOT_DIR set, the pictures are
// written there (first-look-<size>.png) to look at.

#include <gtest/gtest.h>

#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/MainMenuScene.h"
#include "game/ui/FirstLookSetup.h"
#include "game/ui/UiStyle.h"
#include "support/ScreenRenderFixture.h"

namespace {

using testsupport::Distance;
using testsupport::WindowSize;

using FirstLookDialogRenderTest = testsupport::ScreenRenderTest;

TEST_P(FirstLookDialogRenderTest, TheQuestionLiesOverTheMenu) {
  aimwell::FirstLookSetup::askOnFirstStart = true;
  LoadInitScene(20);  // the menu, the dialog slid into place
  aimwell::FirstLookSetup::askOnFirstStart = false;
  aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
  ASSERT_TRUE(menu.firstLook.dialog);
  const testsupport::Picture p = RenderFrame();
  // Left of the fields, between two rows: the window's own colour.
  engine::Vec2 c[4];
  menu.firstLook.notice->rectTransform()->GetScreenCorners(c);
  const int x = static_cast<int>(c[0].x) - 8, y = size.height - static_cast<int>(c[0].y) + 6;
  EXPECT_LT(Distance(p.Mean(x, y, x + 4, y + 3), aimwell::style::PANEL), 0.03f);
  KeepOnFailure(p, "_first_look" + std::to_string(size.width));
  const std::string name = ScreenshotPath("first-look");
  if (!name.empty()) {
    EXPECT_TRUE(engine::WritePng(name, p.rgba, p.width, p.height).ok());
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstLookDialogRenderTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}), testsupport::WindowSizeName);

}  // namespace
