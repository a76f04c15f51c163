// The settings panel through the GL renderer in an offscreen context, on both of its
// pages, at a 16:9 window and at a wide phone's aspect: every control and label of
// the open page lies inside the panel's window and the window inside the screen, and
// no two rows of controls overlap. With AIMWELL_SCREENSHOT_DIR set, the pictures are
// written there (settings-<page>-<size>.png) to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSettingsPanel.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/ui/Settings.h"
#include "support/ScreenRenderFixture.h"

namespace {

using aimwell::Gamedatamanager;
using engine::Vec2;
using testsupport::WindowSize;

struct Box {
  Vec2 min, max;
  bool Inside(const Box& outer, float slack = 0.5f) const {
    return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack && max.x <= outer.max.x + slack &&
           max.y <= outer.max.y + slack;
  }
};

Box ScreenBox(const engine::RectTransform* rt) {
  Vec2 c[4];
  rt->GetScreenCorners(c);
  return {c[0], c[2]};
}

class SettingsPanelRenderTest : public testsupport::ScreenRenderTest {
 protected:
  void Shoot(const std::string& page) {
    host->Step();
    const std::string name = ScreenshotPath("settings-" + page);
    if (name.empty()) return;
    const testsupport::Picture p = ReadPicture();
    EXPECT_TRUE(engine::WritePng(name, p.rgba, p.width, p.height).ok()) << name;
  }

  /// Every shown text and graphic under `page`: inside the window, rows apart.
  void ExpectLaidOut(engine::GameObject* page, const Box& window, const Box& screen) {
    EXPECT_TRUE(window.Inside(screen)) << "window " << window.min.x << "," << window.min.y << " " << window.max.x << ","
                                       << window.max.y;
    std::vector<Box> rows;
    for (engine::Graphic* g : page->GetComponentsInChildren<engine::Graphic>()) {
      if (!g->gameObject()->activeInHierarchy()) continue;
      const Box b = ScreenBox(g->rectTransform());
      EXPECT_TRUE(b.Inside(window)) << g->gameObject()->name();
      // A label's text fits its box (best-fit labels at their shown size).
      if (auto* text = dynamic_cast<engine::Text*>(g); text && !text->text.empty()) {
        EXPECT_LE(text->preferredSize().x, g->rectTransform()->rect().width + 0.5f)
            << g->gameObject()->name() << ": " << text->text;
      }
      if (g->transform().parent() == &page->transform()) rows.push_back(b);
    }
    // Elements of different rows never overlap vertically unless they share the row.
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t j = i + 1; j < rows.size(); ++j) {
        const Box& a = rows[i];
        const Box& b = rows[j];
        const bool xOverlap = a.min.x < b.max.x - 1.0f && b.min.x < a.max.x - 1.0f;
        const bool yOverlap = a.min.y < b.max.y - 1.0f && b.min.y < a.max.y - 1.0f;
        EXPECT_FALSE(xOverlap && yOverlap) << "elements " << i << " and " << j << " overlap";
      }
  }
};

TEST_P(SettingsPanelRenderTest, BothPagesFitTheWindowAndTheScreen) {
  LoadInitScene();
  Gamedatamanager::Instance->LoadGameMode(static_cast<std::int32_t>(Gamedatamanager::TrainingMode::Flicking));
  host->Step(2);
  aimwell::GameSettingsRefs panel = aimwell::FindGameSettingsRefs();
  ASSERT_TRUE(panel.settings);
  panel.settings->ToggleSettings();
  host->Step();

  const Box screen{{0.0f, 0.0f}, {static_cast<float>(size.width), static_cast<float>(size.height)}};
  engine::GameObject* windowObject = panel.controlsTab->transform().parent()->gameObject();
  const Box window = ScreenBox(windowObject->GetComponent<engine::RectTransform>());
  for (const char* page : {"controls", "aim"}) {
    SCOPED_TRACE(page);
    (std::string(page) == "aim" ? panel.aimTab : panel.controlsTab)->onClick.Raise();
    host->Step();
    engine::GameObject* shown = nullptr;
    for (engine::Transform* child : windowObject->transform().children())
      if (child->gameObject()->name() == (std::string(page) == "aim" ? "AimPage" : "ControlsPage"))
        shown = child->gameObject();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->activeSelf());
    ExpectLaidOut(shown, window, screen);
    Shoot(page);
  }
  // The longest notice and readouts there are fit too.
  panel.aim.notice->text = "Aiming: beyond the slider, set to its end (114.30 cm/360)";
  panel.aim.lookReadout->text = "0.0100\xC2\xB0/count  114.30 cm/360";
  panel.aim.aimingReadout->text = "0.0590\xC2\xB0/count  19.37 cm/360";
  ExpectLaidOut(panel.aim.notice->transform().parent()->gameObject(), window, screen);
  Shoot("aim-notice");

  // The header's tabs, MAIN MENU and RESUME side by side, each caption inside its button.
  const std::vector<engine::Button*> header{panel.controlsTab.get(), panel.aimTab.get(), panel.mainMenuButton.get(),
                                            panel.closeButton.get()};
  for (std::size_t i = 0; i < header.size(); ++i) {
    const Box b = ScreenBox(header[i]->GetComponent<engine::RectTransform>());
    EXPECT_TRUE(b.Inside(window)) << header[i]->gameObject()->name();
    if (i + 1 < header.size()) {
      EXPECT_LE(b.max.x, ScreenBox(header[i + 1]->GetComponent<engine::RectTransform>()).min.x)
          << header[i]->gameObject()->name();
    }
    auto* caption = header[i]->GetComponentInChildren<engine::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_LE(caption->preferredSize().x, caption->rectTransform()->rect().width + 0.5f) << caption->text;
  }

  // In a session MAIN MENU asks first: the question's window fits the screen.
  panel.settings->ToggleSettings();
  Gamedatamanager::Instance->StartSession();
  panel.settings->ToggleSettings();
  panel.mainMenuButton->onClick.Raise();
  host->Step(12);  // slid into place
  ASSERT_TRUE(panel.leaveConfirmPanel->activeSelf());
  engine::GameObject* question = panel.leaveButton->transform().parent()->gameObject();
  const Box questionBox = ScreenBox(question->GetComponent<engine::RectTransform>());
  EXPECT_TRUE(questionBox.Inside(screen));
  for (engine::Text* text : question->GetComponentsInChildren<engine::Text>()) {
    EXPECT_TRUE(ScreenBox(text->rectTransform()).Inside(questionBox)) << text->text;
    EXPECT_LE(text->preferredSize().x, text->rectTransform()->rect().width + 0.5f) << text->text;
  }
  Shoot("leave");
}

INSTANTIATE_TEST_SUITE_P(Windows, SettingsPanelRenderTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}), testsupport::WindowSizeName);

}  // namespace
