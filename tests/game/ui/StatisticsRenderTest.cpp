// The statistics panel through the GL renderer, at a 16:9 window and at a wide
// phone's aspect: an empty mode shows its message in the plot, a session at 0 sits
// on the plot's baseline clear of the readout line under it, and the scale's marks
// are drawn. With AIMWELL_SCREENSHOT_DIR set, the pictures are written there
// (statistics-empty-<size>.png, statistics-<size>.png) to look at.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Screenshot.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/MainMenuScene.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/UiStyle.h"
#include "game/ui/WindowGraph.h"
#include "support/ScreenRenderFixture.h"

namespace {

using aimwell::Gamedatamanager;
using engine::Vec2;
using testsupport::Distance;
using testsupport::Picture;
using testsupport::WindowSize;

struct Box {
  Vec2 min, max;  // screen pixels, y up
};
Box ScreenBox(const engine::Component* c) {
  Vec2 corners[4];
  c->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
  return {corners[0], corners[2]};
}

class StatisticsRenderTest : public testsupport::ScreenRenderTest {
 protected:
  /// Whether any pixel of `box` is within `tolerance` of `color`.
  bool Shows(const Picture& p, const Box& box, engine::Color color, float tolerance = 0.12f) const {
    for (int y = static_cast<int>(size.height - box.max.y); y < static_cast<int>(size.height - box.min.y); ++y)
      for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x)
        if (x >= 0 && y >= 0 && x < p.width && y < p.height && Distance(p.At(x, y), color) < tolerance) return true;
    return false;
  }
  void Keep(const Picture& p, const std::string& stem) {
    KeepOnFailure(p, "_" + stem + std::to_string(size.width));
    const std::string name = ScreenshotPath(stem);
    if (!name.empty()) {
      EXPECT_TRUE(engine::WritePng(name, p.rgba, p.width, p.height).ok());
    }
  }
};

TEST_P(StatisticsRenderTest, EmptyAndZeroSessionsReadClearly) {
  Gamedatamanager::ModeHistory history;
  history.sessions = {{0, 0.0f, "01/02 03:04"}, {450, 75.0f, "01/02 03:10"}};
  engine::PlayerPrefs::SetString(aimwell::HistoryKey(Gamedatamanager::TrainingMode::Tracking),
                                 aimwell::WriteModeHistory(history));
  LoadInitScene(2);
  aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
  ASSERT_TRUE(menu.statistics);
  menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
  host->Step(12);  // slid into place

  const Picture empty = RenderFrame();
  ASSERT_TRUE(menu.emptyGraphText->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Shows(empty, ScreenBox(menu.emptyGraphText.get()), aimwell::style::TEXT_DIM)) << "no empty message";
  Keep(empty, "statistics-empty");

  menu.modeDropdown->SetValue(static_cast<int>(Gamedatamanager::TrainingMode::Tracking));
  host->Step();
  const Picture graph = RenderFrame();
  ASSERT_EQ(menu.graph->graphObjects.size(), 5u);
  const Box zeroDot = ScreenBox(menu.graph->graphObjects[0]->GetComponent<engine::RectTransform>());
  const Box readout = ScreenBox(menu.sessionSetupText.get());
  EXPECT_GT(zeroDot.min.y, readout.max.y + 2.0f) << "the 0 dot sits on the readout line";
  EXPECT_TRUE(Shows(graph, zeroDot, aimwell::style::DATA)) << "the 0 dot is not drawn";
  EXPECT_FALSE(Shows(graph, ScreenBox(menu.emptyGraphText.get()), aimwell::style::TEXT_DIM, 0.02f) &&
               menu.emptyGraphText->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Shows(graph, ScreenBox(menu.axisTopText.get()), aimwell::style::TEXT_DIM, 0.35f)) << "no top mark";
  EXPECT_EQ(menu.axisTopText->text, "540");
  Keep(graph, "statistics");
}

INSTANTIATE_TEST_SUITE_P(Windows, StatisticsRenderTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}),
                         testsupport::WindowSizeName);

}  // namespace
