// The results' Breakdown page through the GL renderer, after a played session: its
// tab replaces the graph with the figures and the picture of the misses (dots in the
// warning colour around the target's centre), the graph's tab brings the graph back;
// at a 16:9 window and at a wide phone's aspect. AIMWELL_RENDER_OUT=DIR keeps the
// pictures for looking at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/ui/BreakdownView.h"
#include "game/ui/UiStyle.h"
#include "support/ScreenRenderFixture.h"

namespace {

using engine::Color;
using testsupport::Distance;
using testsupport::Picture;
using testsupport::WindowSize;

using BreakdownRenderTest = testsupport::ScreenRenderTest;

void Keep(const Picture& p, const std::string& name) {
  if (const char* dir = std::getenv("AIMWELL_RENDER_OUT"))
    (void)engine::WritePng(std::string(dir) + "/" + name + ".png", p.rgba, p.width, p.height);
}

int CountNear(const Picture& p, Color c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Distance(p.At(x, y), c) < 0.1f;
  return n;
}

TEST_P(BreakdownRenderTest, TheBreakdownTabShowsTheFiguresAndTheMissesInsteadOfTheGraph) {
  LoadInitScene();
  aimwell::AutoplayConfig config;
  config.mode = aimwell::TrainingMode::Switching;
  config.sessionSeconds = 6.0f;
  config.skill = 0.0f;  // a player who misses
  aimwell::AutoplayDriver driver(config);
  for (int i = 0; i < 900 && !driver.finished(); ++i) {
    driver.Tick();
    if (!driver.finished()) host->Step(1);
  }
  ASSERT_EQ(driver.phase(), aimwell::AutoplayDriver::Phase::Finished) << driver.error();
  ASSERT_GT(driver.result().shots, driver.result().hits) << "the session needs misses";
  host->Step(12);  // the results slide in
  const Picture graph = RenderFrame();

  engine::GameObject* tab = engine::GameObject::Find("BreakdownTab");
  ASSERT_NE(tab, nullptr);
  tab->GetComponent<engine::Button>()->onClick.Raise();
  host->Step(2);
  const Picture page = RenderFrame();
  Keep(page, "breakdown_" + testsupport::SizeText(size));
  Keep(graph, "results_" + testsupport::SizeText(size));

  auto* view = engine::FindObjectOfType<aimwell::BreakdownView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->shown());
  EXPECT_NE(view->figureValues->text.find(" s"), std::string::npos) << view->figureValues->text;
  EXPECT_NE(view->plotTitle->text.find("Where the misses went"), std::string::npos);

  // The misses: dots of the warning colour in the picture's square (right of centre),
  // none there while the graph shows.
  const int x0 = size.width / 2, x1 = size.width * 3 / 4 + size.width / 8;
  const int y0 = size.height / 3, y1 = size.height * 5 / 6;
  const Color miss = aimwell::style::WARNING;
  EXPECT_GT(CountNear(page, miss, x0, y0, x1, y1), 10);
  EXPECT_EQ(CountNear(graph, miss, x0, y0, x1, y1), 0);

  engine::GameObject::Find("ScoreTab")->GetComponent<engine::Button>()->onClick.Raise();
  host->Step(2);
  EXPECT_FALSE(view->shown());
  EXPECT_EQ(CountNear(RenderFrame(), miss, x0, y0, x1, y1), 0);
  KeepOnFailure(page, "_breakdown" + std::to_string(size.width));
}

INSTANTIATE_TEST_SUITE_P(Windows, BreakdownRenderTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}),
                         testsupport::WindowSizeName);

}  // namespace
