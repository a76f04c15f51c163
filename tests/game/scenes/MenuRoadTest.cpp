// The whole road of a player, headless and with the mouse alone: start-up to the
// menu, a mode button, the game, the start button, the end of the session, back to
// the menu, the statistics showing the session just played, eye training and back,
// and Quit.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/session/RecordKeys.h"
#include "game/ui/WindowGraph.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using engine::InputSystem;
using engine::SceneManager;
using engine::Vec2;

using testsupport::Centre;

class MenuRoadTest : public testsupport::SessionTest {
 protected:
  void Click(const engine::Ref<engine::Button>& button) {
    ASSERT_TRUE(button);
    const Vec2 at = Centre(button);
    InputSystem::Get().SetPointer(at, true);
    host.Step();
    InputSystem::Get().SetPointer(at, false);
    host.Step();
  }
};

TEST_F(MenuRoadTest, MenuToASwitchingSessionItsStatisticsEyeTrainingAndQuit) {
  Gamedatamanager* gm = LoadInit();
  ASSERT_NE(gm, nullptr);
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  gm->defaultGameDuration = 1.0f;

  Click(aimwell::FindMainMenuRefs().modeButtons[2]);  // SelectMode(2)
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  EXPECT_EQ(gm->currentMode, Gamedatamanager::TrainingMode::Switching);

  aimwell::GameHudRefs hud = aimwell::FindGameHudRefs();
  Click(hud.startButton);
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Playing);
  gm->AddScore(400);
  gm->RegisterShot();
  gm->RegisterHit();
  ASSERT_TRUE(host.StepUntil([&] { return hud.resultsPanel->activeSelf(); }, 120));
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::GameOver);

  Click(hud.menuButton);
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Menu);

  aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
  Click(menu.statisticsButton);
  ASSERT_TRUE(menu.statisticsPanel->activeSelf());
  menu.modeDropdown->SetValue(2);                  // Switching
  ASSERT_EQ(menu.graph->graphObjects.size(), 2u);  // one session: a dot and its label
  EXPECT_EQ(menu.graph->graphObjects[1]->GetComponent<engine::Text>()->text, "400");
  EXPECT_EQ(menu.highScoreText->text, "High Score: 400");

  Click(menu.statisticsCloseButton);
  EXPECT_FALSE(menu.statisticsPanel->activeSelf());
  Click(menu.eyeTrainingButton);
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::EYE_TRAINING_SCENE);
  Click(aimwell::FindEyeTrainingSceneRefs().backButton);
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);

  // Quit ends the run; the app then closes the store, which keeps the session.
  EXPECT_FALSE(engine.quitRequested());
  Click(aimwell::FindMainMenuRefs().quitButton);
  EXPECT_TRUE(engine.quitRequested());
  ASSERT_TRUE(engine::PlayerPrefs::Close().ok());
  ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir.path()).ok());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(aimwell::HighScoreKey(Gamedatamanager::TrainingMode::Switching)), 400);
}

}  // namespace
