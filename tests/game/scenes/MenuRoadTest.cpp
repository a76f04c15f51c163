// The whole road of a player, headless and with the mouse alone: start-up to the
// menu, a mode button, the game, the start button, the end of the session, back to
// the menu, the statistics showing the session just played, eye training and back,
// and Quit.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/ActionBindings.h"
#include "game/scenes/EyeTrainingScene.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameSettingsPanel.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/session/RecordKeys.h"
#include "game/ui/Settings.h"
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

  void PressEscape() {
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, true);
    host.Step();
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, false);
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

// A player who wants out of a mode: Escape on the waiting screen opens the settings,
// whose MAIN MENU leaves at once before a session; in a session it asks first (Escape
// answers "stay"), and leaving drops the session: no record, no end of session.
TEST_F(MenuRoadTest, LeavingAModeMidSessionThroughTheSettingsWritesNoRecord) {
  Gamedatamanager* gm = LoadInit();
  ASSERT_NE(gm, nullptr);
  host.Step();
  int ended = 0;
  engine::Subscription endedWatch = gm->OnGameEnded.Subscribe([&ended] { ++ended; });

  // Before a session: Escape opens the panel, MAIN MENU goes straight back.
  Click(aimwell::FindMainMenuRefs().modeButtons[0]);
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  aimwell::GameSettingsRefs settings = aimwell::FindGameSettingsRefs();
  PressEscape();
  ASSERT_TRUE(settings.settings->IsMenuOpen());
  Click(settings.mainMenuButton);
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);

  // In a session: Escape, MAIN MENU, the question; Escape keeps the session and the panel.
  Click(aimwell::FindMainMenuRefs().modeButtons[3]);
  host.Step();
  aimwell::GameHudRefs hud = aimwell::FindGameHudRefs();
  settings = aimwell::FindGameSettingsRefs();
  Click(hud.startButton);
  ASSERT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Playing);
  gm->AddScore(300);
  gm->RegisterShot();
  gm->RegisterHit();
  PressEscape();
  ASSERT_TRUE(settings.settings->IsMenuOpen());
  Click(settings.mainMenuButton);
  ASSERT_TRUE(settings.leaveConfirmPanel->activeSelf());
  PressEscape();
  EXPECT_FALSE(settings.leaveConfirmPanel->activeSelf());
  EXPECT_TRUE(settings.settings->IsMenuOpen());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Playing);

  Click(settings.mainMenuButton);
  Click(settings.leaveButton);
  host.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Menu);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ended, 0);
  host.Step(30);  // nothing arrives later either
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(aimwell::HighScoreKey(Gamedatamanager::TrainingMode::Headshot)));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(aimwell::HistoryKey(Gamedatamanager::TrainingMode::Headshot)));
  ASSERT_TRUE(engine::PlayerPrefs::Close().ok());
  ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir.path()).ok());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(aimwell::HistoryKey(Gamedatamanager::TrainingMode::Headshot)));
}

}  // namespace
