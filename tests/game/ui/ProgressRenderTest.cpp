// The statistics screen's Progress view through the GL renderer: months of sessions of
// a mode as dots, the rolling average, the personal best marked in the primary colour
// and the change against the first month as text; its tab replaces the graph and the
// graph's tab brings it back. At 1280x720 and 1200x540 (AIMWELL_RENDER_OUT=DIR keeps
// the pictures).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/MainMenuScene.h"
#include "game/session/AllTimeHistory.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/ProgressView.h"
#include "game/ui/UiStyle.h"
#include "support/ScreenRenderFixture.h"

namespace {

using engine::Color;
using testsupport::Distance;
using testsupport::Picture;
using testsupport::WindowSize;

using ProgressRenderTest = testsupport::ScreenRenderTest;

int CountNear(const Picture& p, Color c) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) n += Distance(p.At(x, y), c) < 0.1f;
  return n;
}

TEST_P(ProgressRenderTest, TheProgressTabShowsEverySessionTheAverageTheBestAndTheChange) {
  LoadInitScene(2);
  // 40 Flicking sessions, one every two days from 12 Dec 2026, improving; the best one
  // in the middle.
  const std::int64_t dec12 = 1797033600;  // 2026-12-12 00:00 UTC
  for (int i = 0; i < 40; ++i) {
    aimwell::AllTimeSession s;
    s.mode = aimwell::TrainingMode::Flicking;
    s.score = i == 20 ? 5000 : 1000 + 25 * i;
    s.accuracy = 50.0f;
    s.date = "12/12 10:00";
    s.endedAt = dec12 + i * 2 * 86400;
    engine::PlayerPrefs::Update([s](engine::PrefsEdit& edit) { aimwell::AppendAllTimeSession(edit, s, {}); });
  }
  ASSERT_TRUE(engine::PlayerPrefs::WaitForWrites().ok());

  aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
  ASSERT_TRUE(menu.statisticsPanel);
  menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
  host->Step(12);
  const Picture graph = RenderFrame();
  engine::GameObject::Find("ProgressTab")->GetComponent<engine::Button>()->onClick.Raise();
  host->Step(2);
  const Picture progress = RenderFrame();
  if (const char* dir = std::getenv("AIMWELL_RENDER_OUT"))
    (void)engine::WritePng(std::string(dir) + "/progress_" + testsupport::SizeText(size) + ".png", progress.rgba,
                           progress.width, progress.height);

  auto* view = engine::FindObjectOfType<aimwell::ProgressView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->shown());
  EXPECT_EQ(view->sessionsShown(), 40u);
  // The first month's 16 sessions average 1187.5; the last 20 average 1912.5 (with the 5000).
  EXPECT_EQ(view->changeText->text.rfind("+61% since 12 Dec", 0), 0u) << view->changeText->text;
  EXPECT_NE(view->bestText->text.find("5000"), std::string::npos) << view->bestText->text;
  EXPECT_GT(CountNear(progress, aimwell::style::PRIMARY), 20);  // the best's ring
  EXPECT_EQ(CountNear(graph, aimwell::style::PRIMARY), 0);

  engine::GameObject::Find("ScoreTab")->GetComponent<engine::Button>()->onClick.Raise();
  host->Step(2);
  EXPECT_FALSE(view->shown());
  KeepOnFailure(progress, "_progress" + std::to_string(size.width));
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgressRenderTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}),
                         testsupport::WindowSizeName);

}  // namespace
