// The Game scene's screens as a player meets them: the start button and the touch
// controls take real presses, and the menu button leaves the results.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/player/CharacterMovement.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/Scenes.h"
#include "game/targets/SpawnManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowGraph.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using engine::InputSystem;
using engine::Vec2;
using Mode = Gamedatamanager::TrainingMode;

using testsupport::Centre;

// Plays the Game scene through its HUD and checks what the player sees at each stage: waiting,
// playing and results. LoadGame goes through the start-up scene to the chosen mode, then looks up
// the scene and HUD references the tests work on. Some tests press buttons at their screen centre,
// others call the session or raise an event directly to reach a state quickly. Sessions are cut to
// a fraction of a second so that their end arrives within a few frames. Loading a scene builds new
// objects, so references have to be looked up again after each load.
class GameHudTest : public testsupport::SessionTest {
 protected:
  // The touchscreen flag is set before the load so that it already holds when the scene is built.
  // The references are looked up only after the two steps, once the requested scene has replaced
  // the start-up scene. A failed ASSERT here leaves this helper but not the test that called it.
  void LoadGame(Mode mode, bool touchscreen) {
    gm = LoadInit();
    ASSERT_NE(gm, nullptr);
    InputSystem::Get().SetTouchscreenPresent(touchscreen);
    gm->LoadGameMode(static_cast<std::int32_t>(mode));
    host.Step(2);
    scene = aimwell::FindGameSceneRefs();
    hud = aimwell::FindGameHudRefs();
    ASSERT_TRUE(hud.uiManager);
  }

  // Outlives scene loads, so one pointer serves a whole test, even across PLAY AGAIN and the way
  // back to the menu.
  Gamedatamanager* gm = nullptr;
  // Like hud, this describes the scene found by the last LoadGame; a test that reloads the scene
  // by a button must look both up anew.
  aimwell::GameSceneRefs scene;
  aimwell::GameHudRefs hud;
};

TEST_F(GameHudTest, TheStartButtonStartsTheSessionAndGoes) {
  LoadGame(Mode::Flicking, false);
  ASSERT_TRUE(hud.startButton);
  // The spawn manager must hold the very button shown on the HUD, as that is the object expected
  // to vanish when play begins.
  EXPECT_EQ(scene.spawnManager->StartButton.get(), hud.startButton->gameObject());
  Click(Centre(hud.startButton));
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Playing);
  EXPECT_FALSE(hud.startButton->gameObject()->activeSelf());
  // Checks the wiring between two separately found objects: the image the fire component holds is
  // the HUD's hit marker, and it stays hidden until something is hit.
  EXPECT_EQ(scene.fire->crosshairHitImage.get(), hud.hitMarker.get());
  EXPECT_FALSE(hud.hitMarker->gameObject()->activeSelf());
}

TEST_F(GameHudTest, TouchControlsAppearOnlyWithATouchscreen) {
  struct Case {
    bool touchscreen;
  };
  // Each round loads the scene afresh, because the flag is set ahead of the load and LoadGame
  // renews the references.
  for (const Case c : {Case{false}, Case{true}}) {
    LoadGame(Mode::Flicking, c.touchscreen);
    EXPECT_EQ(hud.leftFireButton->gameObject()->activeSelf(), c.touchscreen);
    EXPECT_EQ(hud.aimButton->gameObject()->activeSelf(), c.touchscreen);
    EXPECT_FALSE(hud.rightFireButton->gameObject()->activeSelf());  // the settings pick the side
  }
}

TEST_F(GameHudTest, TouchFireButtonHoldsFireAndTheAimButtonToggles) {
  LoadGame(Mode::Tracking, true);
  scene.spawnManager->StartSession();
  InputSystem& input = InputSystem::Get();

  // Fire follows the finger: held while touch 1 is down, released once it lifts. A step follows
  // each change so that the HUD and the fire component get a frame to handle it.
  const Vec2 fireAt = Centre(hud.leftFireButton);
  input.TouchDown(1, fireAt);
  host.Step();
  EXPECT_TRUE(scene.fire->IsFireHeldDown());
  input.TouchUp(1, fireAt);
  host.Step();
  EXPECT_FALSE(scene.fire->IsFireHeldDown());

  // Aiming is checked after the finger has lifted, which tells a toggle from a hold: a hold button
  // would have stopped aiming by then.
  const Vec2 aimAt = Centre(hud.aimButton);
  input.TouchDown(2, aimAt);
  host.Step();
  input.TouchUp(2, aimAt);
  host.Step();
  EXPECT_TRUE(scene.look->IsAiming());
}

TEST_F(GameHudTest, StrafingMovesThePlayerWithTheMoveAction) {
  LoadGame(Mode::Strafing, false);
  ASSERT_TRUE(hud.movement);
  EXPECT_TRUE(hud.movement->enabled());
  EXPECT_EQ(hud.movement->warningMessageUI.get(), hud.warningMessage.get());
  scene.spawnManager->StartSession();
  // Taken after the session starts and before the input is set, so the difference holds only the
  // movement made during the 30 steps.
  const engine::Vec3 before = scene.player->transform().position();
  InputSystem::Get().SetValue("Move", {1.0f, 0.0f});
  host.Step(30);
  const engine::Vec3 moved = scene.player->transform().position() - before;
  EXPECT_GT(moved.x, 1.0f);  // half a second at full strafe
}

TEST_F(GameHudTest, MovementIsOffOutsideStrafing) {
  LoadGame(Mode::Flicking, false);
  // The component is present in this mode too, only disabled, so code that finds it must not take
  // its presence to mean that the player can strafe.
  ASSERT_TRUE(hud.movement);
  EXPECT_FALSE(hud.movement->enabled());
}

TEST_F(GameHudTest, TheResultsButtonsGoToTheMenuOrPlayTheSameModeAgain) {
  LoadGame(Mode::Headshot, false);
  // Must be set before the session starts. 0.2 s is about 12 frames at 60 a second, well inside
  // the 60 that StepUntil is given.
  gm->defaultGameDuration = 0.2f;
  scene.spawnManager->StartSession();
  ASSERT_TRUE(host.StepUntil([&] { return hud.resultsPanel->activeSelf(); }, 60));
  // Kept only to compare addresses after the reload; the object it points to belongs to the scene
  // being replaced, so it must not be used through this pointer.
  const engine::GameObject* oldHud = hud.uiManager->gameObject();
  ASSERT_TRUE(hud.playAgainButton);
  Click(Centre(hud.playAgainButton));
  host.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  EXPECT_EQ(gm->currentMode, Mode::Headshot);
  aimwell::GameHudRefs fresh = aimwell::FindGameHudRefs();
  ASSERT_TRUE(fresh.uiManager);
  EXPECT_NE(fresh.uiManager->gameObject(), oldHud);
  EXPECT_TRUE(fresh.startButton->gameObject()->activeSelf());

  // The spawn manager is looked up again because scene still describes the scene before PLAY
  // AGAIN. The short duration still applies, since it was set on gm, which was not rebuilt.
  aimwell::FindGameSceneRefs().spawnManager->StartSession();
  ASSERT_TRUE(host.StepUntil([&] { return fresh.resultsPanel->activeSelf(); }, 60));
  Click(Centre(fresh.menuButton));
  host.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Menu);
}

TEST_F(GameHudTest, RecordsThatCouldNotBeSavedAreToldOnTheResultsAndTheGameGoesOn) {
  LoadGame(Mode::Flicking, false);
  ASSERT_TRUE(hud.recordsNotSavedText);
  EXPECT_FALSE(hud.recordsNotSavedText->gameObject()->activeInHierarchy());
  // 0.1 s is about 6 frames, so the 10 steps below run past the end of the session.
  gm->defaultGameDuration = 0.1f;
  scene.spawnManager->StartSession();
  host.Step(10);
  ASSERT_EQ(gm->CurrentState(), Gamedatamanager::GameState::GameOver);
  EXPECT_FALSE(hud.recordsNotSavedText->gameObject()->activeInHierarchy()) << "saved: nothing to tell";

  // Raising the event stands for a failed write without needing one. The reason passed along does
  // not reach the player, who reads a fixed sentence.
  gm->OnRecordsNotSaved.Raise("disk full");
  EXPECT_TRUE(hud.recordsNotSavedText->gameObject()->activeInHierarchy());
  EXPECT_EQ(hud.recordsNotSavedText->text, "Your records could not be saved this time.");
  EXPECT_TRUE(hud.resultsPanel->activeInHierarchy());

  gm->StartSession();  // playing again hides it
  EXPECT_FALSE(hud.recordsNotSavedText->gameObject()->activeInHierarchy());
}

// The results at the window sizes a player meets: the whole window on screen, the
// label over a 100% dot clear of the tabs, the emptied HUD band gone.
TEST_F(GameHudTest, ResultsFitEveryWindowAndTheTopLabelClearsTheTabs) {
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{1280, 720}, Size{1200, 540}, Size{900, 900}, Size{1920, 1080}, Size{720, 1280}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    // Set before the scene is loaded, so the HUD is laid out for this size from its first frame.
    InputSystem::Get().SetScreenSize(size.w, size.h);
    LoadGame(Mode::Flicking, false);
    gm->defaultGameDuration = 0.1f;
    scene.spawnManager->StartSession();
    // Score, shot and hit are given while the session runs. One hit from one shot is 1 / 1 = 100%,
    // which puts the dot at the top of the graph, where its label comes closest to the tabs.
    gm->AddScore(100);
    gm->RegisterShot();
    gm->RegisterHit();  // 100% accuracy
    host.Step(10);
    ASSERT_EQ(gm->CurrentState(), Gamedatamanager::GameState::GameOver);
    hud.accuracyTab->onClick.Raise();
    host.Step(1);

    // Screen y grows upwards, so first.y is an object's bottom edge and second.y its top edge.
    const auto screenRect = [](engine::GameObject* g) {
      Vec2 c[4];
      g->GetComponent<engine::RectTransform>()->GetScreenCorners(c);
      return std::pair<Vec2, Vec2>{c[0], c[2]};  // bottom-left, top-right
    };
    engine::GameObject* window = nullptr;
    for (auto* rt : hud.resultsPanel->GetComponentsInChildren<engine::RectTransform>())
      if (rt->gameObject()->name() == "ResultsWindow") window = rt->gameObject();
    ASSERT_NE(window, nullptr);
    const auto [low, high] = screenRect(window);
    EXPECT_GE(low.x, 0.0f);
    EXPECT_GE(low.y, 0.0f);
    EXPECT_LE(high.x, static_cast<float>(size.w));
    EXPECT_LE(high.y, static_cast<float>(size.h));

    // The lower of the two bottom edges is the limit the labels have to stay under.
    const float tabsBottom =
        std::min(screenRect(hud.scoreTab->gameObject()).first.y, screenRect(hud.accuracyTab->gameObject()).first.y);
    // Starts at zero so that a graph without labels fails the check below instead of passing the
    // comparison with the tabs unnoticed.
    float labelsTop = 0.0f;
    for (auto* text : hud.graph->GetComponentsInChildren<engine::Text>())
      labelsTop = std::max(labelsTop, screenRect(text->gameObject()).second.y);
    EXPECT_GT(labelsTop, 0.0f) << "the graph has labels";
    EXPECT_LT(labelsTop, tabsBottom - 4.0f) << "the 100.0% label touches the tabs";

    ASSERT_TRUE(hud.hudBar);
    EXPECT_FALSE(hud.hudBar->activeInHierarchy()) << "the empty HUD band shows behind the results";
    // Leaves the Game scene and clears the stored preferences, so that the session just played
    // does not add a dot to the graph at the next size.
    engine::SceneManager::LoadScene(aimwell::INIT_SCENE);
    host.Step(2);
    engine::PlayerPrefs::DeleteAll();
  }
}

// The waiting screen names the mode and the way to start; the results say how the
// final score came from the points and the accuracy, whether it was a new high score,
// and Enter plays the mode again.
TEST_F(GameHudTest, TheScreensSayWhatToDoAndHowTheScoreCameAbout) {
  LoadGame(Mode::Switching, false);
  ASSERT_TRUE(hud.waitingText);
  EXPECT_TRUE(hud.waitingText->gameObject()->activeInHierarchy());
  EXPECT_EQ(hud.waitingText->text, "Switching - press START or Enter");
  InputSystem::Get().PressSubmit();  // Enter presses START
  host.Step();
  ASSERT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Playing);
  EXPECT_FALSE(hud.waitingText->gameObject()->activeInHierarchy());

  // The final score is points times hits / shots: 12000 × 3/4 = 9000 and 400 × 1/2 = 200. The
  // order of the cases matters, as 200 is no high score only because 9000 was stored first.
  struct Case {
    int points, shots, hits;
    const char* breakdown;
    const char* finalScore;
    bool highScore;
  };
  // The first session beats the empty record; the second, lower one does not.
  for (const Case c : {Case{12000, 4, 3, "12000 points \u00D7 75.0% accuracy", "Final Score: 9000", true},
                       Case{400, 2, 1, "400 points \u00D7 50.0% accuracy", "Final Score: 200", false}}) {
    SCOPED_TRACE(c.breakdown);
    gm->defaultGameDuration = 0.2f;
    // Starts over the session that Enter began above, so the points and shots counted are those of
    // this case.
    gm->StartSession();
    gm->AddScore(c.points);
    for (int i = 0; i < c.shots; ++i) gm->RegisterShot();
    for (int i = 0; i < c.hits; ++i) gm->RegisterHit();
    ASSERT_TRUE(host.StepUntil([&] { return hud.resultsPanel->activeSelf(); }, 60));
    EXPECT_EQ(hud.finalScoreText->text, c.finalScore);
    EXPECT_EQ(hud.scoreBreakdownText->text, c.breakdown);
    EXPECT_EQ(hud.newHighScoreText->gameObject()->activeInHierarchy(), c.highScore);
  }

  InputSystem::Get().PressSubmit();  // Enter: PLAY AGAIN
  host.Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  // PLAY AGAIN reloaded the scene, so the waiting text and start button have to be read from new
  // references.
  aimwell::GameHudRefs fresh = aimwell::FindGameHudRefs();
  ASSERT_TRUE(fresh.startButton);
  EXPECT_TRUE(fresh.startButton->gameObject()->activeSelf());
  EXPECT_EQ(fresh.waitingText->text, "Switching - press START or Enter");
}

}  // namespace
