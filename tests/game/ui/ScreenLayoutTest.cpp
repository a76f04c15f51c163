// The layout of the menu, the game's HUD and results, and eye training at the window
// sizes a player meets: every label fits its box (a text wider or taller than its
// rectangle runs over its neighbours or out of its panel), and every control is a
// touch target of at least 48 x 48 reference pixels that shows hover and press.
// Hidden panels are measured too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/FirstLookSetup.h"
#include "support/SessionFixture.h"

namespace {

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize SIZES[] = {{1280, 720}, {1200, 540}, {900, 900}, {1920, 1080}};

// One unit of slack for rounding in the glyph metrics.
constexpr float SLACK = 1.0f;

class ScreenLayoutTest : public testsupport::SessionTest {
 protected:
  // Every label below `canvas` that does not fit, named by its path, at each size.
  std::vector<std::string> Overflows(const engine::Ref<engine::Canvas>& canvas) {
    std::vector<std::string> bad;
    if (!canvas) return {"no canvas"};
    for (const ScreenSize& size : SIZES) {
      engine::InputSystem::Get().SetScreenSize(size.width, size.height);
      host.Step();
      for (engine::Text* text : canvas->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
        if (text->text.empty()) continue;
        const engine::Vec2 box = text->rectTransform()->rect().size();
        const engine::Vec2 need = text->preferredSize();
        if (need.x > box.x + SLACK || need.y > box.y + SLACK)
          bad.push_back(std::to_string(size.width) + "x" + std::to_string(size.height) + " " + Path(text) + " \"" +
                        text->text + "\": " + std::to_string(need.x) + "x" + std::to_string(need.y) + " in " +
                        std::to_string(box.x) + "x" + std::to_string(box.y));
      }
    }
    return bad;
  }
  // Every control below `canvas` smaller than a fingertip (in 1280x720 reference
  // pixels) or without its own hover and pressed looks.
  static std::vector<std::string> SmallTargets(const engine::Ref<engine::Canvas>& canvas) {
    std::vector<std::string> bad;
    if (!canvas) return {"no canvas"};
    const float unitsPerPixel = canvas->referenceResolution.y / 720.0f;
    for (engine::Selectable* control : canvas->gameObject()->GetComponentsInChildren<engine::Selectable>(true)) {
      const engine::Vec2 size = control->GetComponent<engine::RectTransform>()->rect().size() / unitsPerPixel;
      if (size.x + 0.5f < MIN_TARGET || size.y + 0.5f < MIN_TARGET)
        bad.push_back(Path(control) + ": " + std::to_string(size.x) + "x" + std::to_string(size.y));
      const engine::ColorBlock& c = control->colors;
      if (c.highlightedColor == c.normalColor || c.pressedColor == c.normalColor ||
          c.pressedColor == c.highlightedColor)
        bad.push_back(Path(control) + ": no distinct hover and pressed states");
    }
    return bad;
  }
  static constexpr float MIN_TARGET = 48.0f;

  static std::string Path(const engine::Component* c) {
    std::string path;
    for (const engine::GameObject* g = c->gameObject(); g; g = g->parent()) path = "/" + g->name() + path;
    return path;
  }
};

TEST_F(ScreenLayoutTest, TheMainMenuAndItsPanels) {
  ASSERT_NE(LoadInit(), nullptr);
  host.Step();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
  EXPECT_EQ(Overflows(menu.canvas), std::vector<std::string>{});
  EXPECT_EQ(SmallTargets(menu.canvas), std::vector<std::string>{});
}

TEST_F(ScreenLayoutTest, TheFirstStartLookQuestion) {
  aimwell::FirstLookSetup::askOnFirstStart = true;
  ASSERT_NE(LoadInit(), nullptr);
  host.Step();
  aimwell::FirstLookSetup::askOnFirstStart = false;
  aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
  ASSERT_TRUE(menu.firstLook.dialog);
  const engine::Ref<engine::Canvas> canvas = menu.firstLook.dialog->GetComponentInParent<engine::Canvas>();
  menu.firstLook.notice->text = "Mouse DPI: type a number from 50 to 64000";  // the longest notice
  EXPECT_EQ(Overflows(canvas), std::vector<std::string>{});
  EXPECT_EQ(SmallTargets(canvas), std::vector<std::string>{});
}

TEST_F(ScreenLayoutTest, TheHudAndTheResults) {
  aimwell::Gamedatamanager* gm = LoadInit();
  ASSERT_NE(gm, nullptr);
  gm->LoadGameMode(static_cast<int>(aimwell::Gamedatamanager::TrainingMode::Strafing));
  host.Step(2);
  aimwell::GameHudRefs hud = aimwell::FindGameHudRefs();
  ASSERT_TRUE(hud.canvas);
  hud.scoreText->text = "Kill Points: -12345";  // the widest a session shows
  hud.finalScoreText->text = "Final Score: 1234567";
  hud.adOfferButton->GetComponentInChildren<engine::Text>(true)->text = "Try Switching";  // the longest offer
  EXPECT_EQ(Overflows(hud.canvas), std::vector<std::string>{});
  EXPECT_EQ(SmallTargets(hud.canvas), std::vector<std::string>{});
}

TEST_F(ScreenLayoutTest, EyeTraining) {
  ASSERT_NE(LoadInit(), nullptr);
  engine::SceneManager::LoadScene(aimwell::EYE_TRAINING_SCENE);
  host.Step(2);
  const aimwell::EyeTrainingSceneRefs eye = aimwell::FindEyeTrainingSceneRefs();
  EXPECT_EQ(Overflows(eye.canvas), std::vector<std::string>{});
  EXPECT_EQ(SmallTargets(eye.canvas), std::vector<std::string>{});
}

}  // namespace
