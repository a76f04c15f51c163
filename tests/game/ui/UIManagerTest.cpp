// The HUD and results screen of the real "Game" scene, driven through the session
// manager's own operations and events and through real pointer presses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/CharacterFire.h"
#include "game/player/CharacterLook.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/GameScene.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/targets/SpawnManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowGraph.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using engine::Color;
using engine::Vec2;
using Mode = Gamedatamanager::TrainingMode;

// Exact channel values, because the tests compare label colours with EXPECT_EQ and leave no
// tolerance.
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color RED{1, 0, 0, 1};

// Each test starts from the session manager that SetUp loads, calls LoadGame to fill the scene and
// HUD references, and then drives a session. History placed in PlayerPrefs by a test is written
// before LoadGame.
class HudTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    gm = LoadInit();
    ASSERT_NE(gm, nullptr);
  }

  /// Loads the game scene for `mode` and runs until its components have started.
  void LoadGame(Mode mode = Mode::Flicking) {
    gm->LoadGameMode(static_cast<std::int32_t>(mode));
    host.Step(2);
    // The references are looked up only after the scene has been stepped, so they point at the
    // objects of the scene just loaded.
    scene = aimwell::FindGameSceneRefs();
    hud = aimwell::FindGameHudRefs();
    ASSERT_TRUE(hud.uiManager);
    ASSERT_TRUE(scene.spawnManager);
  }

  /// A session of `seconds` in which 1000 points, 3 shots, 1 hit and 2 kills are counted.
  void PlaySession(float seconds = 0.5f) {
    // The duration is set before StartSession so that this session already runs for it. Left
    // alone, the default makes the timer show 60.
    gm->defaultGameDuration = seconds;
    scene.spawnManager->StartSession();
    // The end scales the points by accuracy: 1 hit in 3 shots is 33.3%, so 1000 points finish as
    // 333. The two kills are counted separately and do not change that score.
    gm->AddScore(1000);
    for (int i = 0; i < 3; ++i) gm->RegisterShot();
    gm->RegisterHit();
    gm->RegisterKill();
    gm->RegisterKill();
    // The countdown ends the session by itself as the host steps. The limit of 120 turns a session
    // that never ends into a failed assertion instead of an endless loop.
    ASSERT_TRUE(host.StepUntil([&] { return gm->CurrentState() == Gamedatamanager::GameState::GameOver; }, 120));
  }

  /// A mouse press and release at the centre of an element, one frame each.
  void Click(const engine::Ref<engine::Button>& button) {
    ASSERT_TRUE(button);
    Vec2 corners[4];
    button->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre. Corners at (100,
    // 50) and (200, 90) would give (150, 70).
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    engine::InputSystem::Get().SetPointer(centre, true);
    // Without a step between the two calls, the release would overwrite the press before any frame
    // had seen it.
    host.Step();
    engine::InputSystem::Get().SetPointer(centre, false);
    host.Step();
  }

  static Color TabColor(const engine::Ref<engine::Button>& tab) { return tab->GetComponent<engine::Image>()->color; }

  std::vector<std::string> GraphLabels() const {
    std::vector<std::string> out;
    // graphObjects keeps drawing order, so the labels come out in value order, oldest session
    // first. Null entries are skipped, and dots and connecting lines are passed over by name.
    for (const auto& obj : hud.graph->graphObjects)
      if (obj && obj->name() == "label") out.push_back(obj->GetComponent<engine::Text>()->text);
    return out;
  }
  // Positions are in plot units measured from the lower left corner, so x = 0 is the left edge and
  // y = 0 the bottom.
  std::vector<Vec2> GraphDots() const {
    std::vector<Vec2> out;
    for (const auto& obj : hud.graph->graphObjects)
      if (obj && obj->name() == "circle") out.push_back(obj->GetComponent<engine::RectTransform>()->anchoredPosition);
    return out;
  }

  // SetUp fills this and fails the test on null, so the test bodies use it without checking again.
  Gamedatamanager* gm = nullptr;
  // This and hud stay unfilled until LoadGame has run.
  aimwell::GameSceneRefs scene;
  aimwell::GameHudRefs hud;
};

TEST_F(HudTest, SessionStartShowsZeroPointsTheFullTimeInWhiteAndNoAccuracy) {
  LoadGame();
  EXPECT_FALSE(hud.resultsPanel->activeSelf());
  scene.spawnManager->StartSession();
  EXPECT_EQ(hud.scoreText->text, "Kill Points: 0");
  EXPECT_EQ(hud.timerText->text, "60");
  EXPECT_EQ(hud.timerText->color, WHITE);
  EXPECT_EQ(hud.accuracyText->text, "Accu: 0.0%");
  EXPECT_FALSE(hud.resultsPanel->activeSelf());

  // The score event alone refreshes this label, with no frame in between, and a negative total is
  // shown as it is instead of stopping at zero.
  gm->AddScore(-50);
  EXPECT_EQ(hud.scoreText->text, "Kill Points: -50");
}

TEST_F(HudTest, TimerRoundsUpAndTurnsRedAtFiveSecondsOrLess) {
  LoadGame();
  scene.spawnManager->StartSession();
  struct Case {
    float time;
    const char* shown;
    Color color;
  };
  // The shown number is the time rounded up: 5.01 gives 6 and is still white, while 5.0 gives 5
  // and is red. Rounding -0.004 up gives a negative zero in floating point, which must still read
  // "0" without a sign.
  const Case cases[] = {
      {59.98f, "60", WHITE}, {5.01f, "6", WHITE}, {5.0f, "5", RED},
      {4.2f, "5", RED},      {0.0f, "0", RED},    {-0.004f, "0", RED},
  };
  for (const Case& c : cases) {
    // Raising the event by hand gives the handler these exact times, which a stepped countdown
    // would not hit.
    gm->OnTimerUpdated.Raise(c.time);
    EXPECT_EQ(hud.timerText->text, c.shown) << c.time;
    EXPECT_EQ(hud.timerText->color, c.color) << c.time;
  }
}

TEST_F(HudTest, RunningAccuracyFollowsTheTimerNotTheScore) {
  LoadGame();
  scene.spawnManager->StartSession();
  for (int i = 0; i < 3; ++i) gm->RegisterShot();
  gm->RegisterHit();
  gm->RegisterHit();
  gm->AddScore(100);
  EXPECT_EQ(hud.accuracyText->text, "Accu: 0.0%");  // the score event does not refresh it
  // The countdown raises the timer event.
  host.Step();
  // 2 hits in 3 shots are 66.67%, shown with one decimal as 66.7.
  EXPECT_EQ(hud.accuracyText->text, "Accu: 66.7%");
  EXPECT_EQ(hud.scoreText->text, "Kill Points: 100");
}

TEST_F(HudTest, SessionEndOpensTheResultsAndStopsThePlayer) {
  LoadGame();
  PlaySession();

  EXPECT_TRUE(hud.resultsPanel->activeSelf());
  // 1000 points times 1/3 is 333.33, shown as the whole number 333.
  EXPECT_EQ(hud.finalScoreText->text, "Final Score: 333");
  EXPECT_EQ(hud.finalKillsText->text, "Kills: 2");
  EXPECT_EQ(hud.finalAccuracyText->text, "Accuracy: 33.3%");
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_FALSE(hud.scoreText->gameObject()->activeSelf());
  EXPECT_FALSE(hud.accuracyText->gameObject()->activeSelf());
  EXPECT_FALSE(hud.timerText->gameObject()->activeSelf());
  EXPECT_FALSE(scene.fire->enabled());
  EXPECT_FALSE(scene.look->enabled());

  // The first session of the mode: one dot in the middle of the 900 x 320 plot, at
  // 1 / 1.2 of its height, on the score tab.
  EXPECT_TRUE(hud.uiManager->ShowScoreGraph());
  // If both colours were equal, the tab checks below would pass whichever tab was selected.
  ASSERT_NE(hud.uiManager->selectedTabColor, hud.uiManager->normalTabColor);  // the scene's two tab colours
  EXPECT_EQ(TabColor(hud.scoreTab), hud.uiManager->selectedTabColor);
  EXPECT_EQ(TabColor(hud.accuracyTab), hud.uiManager->normalTabColor);
  const std::vector<Vec2> dots = GraphDots();
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_NEAR(dots[0].x, 450.0f, 1e-3f);
  // The plot's top stands for 1.2 times the largest value: 333 / 399.6 of 320 is about 266.7.
  EXPECT_NEAR(dots[0].y, 320.0f / 1.2f, 1e-2f);
  EXPECT_EQ(GraphLabels(), std::vector<std::string>{"333"});
}

TEST_F(HudTest, TabsSwitchBetweenTheStoredScoresAndAccuracies) {
  // Two earlier sessions of the mode, and one of another mode that must not show.
  Gamedatamanager::ModeHistory earlier;
  // Each entry holds a score, an accuracy in percent and a date text. The negative score checks
  // that such a session is kept and labelled too.
  earlier.sessions = {{120, 50.0f, "01/01 10:00"}, {-40, 25.5f, "01/02 10:00"}};
  engine::PlayerPrefs::SetString(aimwell::HistoryKey(Mode::Flicking), aimwell::WriteModeHistory(earlier));
  Gamedatamanager::ModeHistory other;
  other.sessions = {{9999, 99.0f, "01/03 10:00"}};
  engine::PlayerPrefs::SetString(aimwell::HistoryKey(Mode::Headshot), aimwell::WriteModeHistory(other));

  LoadGame();
  PlaySession();
  // The session just played is appended to the two stored ones, and the 9999 of the other mode
  // stays out.
  EXPECT_EQ(GraphLabels(), (std::vector<std::string>{"120", "-40", "333"}));
  const std::vector<Vec2> scoreDots = GraphDots();
  ASSERT_EQ(scoreDots.size(), 3u);
  // Three dots share the width evenly at 0, 450 and 900.
  EXPECT_NEAR(scoreDots[2].x, 900.0f, 1e-3f);  // the session just ended is the rightmost

  Click(hud.accuracyTab);
  EXPECT_FALSE(hud.uiManager->ShowScoreGraph());
  EXPECT_EQ(TabColor(hud.scoreTab), hud.uiManager->normalTabColor);
  EXPECT_EQ(TabColor(hud.accuracyTab), hud.uiManager->selectedTabColor);
  EXPECT_EQ(GraphLabels(), (std::vector<std::string>{"50.0%", "25.5%", "33.3%"}));
  const std::vector<Vec2> accuracyDots = GraphDots();
  ASSERT_EQ(accuracyDots.size(), 3u);
  EXPECT_NEAR(accuracyDots[0].y, 160.0f, 1e-2f);  // fixed 0 to 100 scale: 50% at half height
  // Objects removed by the redraw get a frame to leave the container before its children are
  // counted.
  host.Step();
  // Three values make 3 dots, 3 labels and 2 connecting lines, 8 children in all. Any score
  // objects left over would raise the count.
  EXPECT_EQ(hud.graph->graphContainer->transform().childCount(), 8);  // the score drawing is gone

  Click(hud.scoreTab);
  EXPECT_EQ(TabColor(hud.scoreTab), hud.uiManager->selectedTabColor);
  EXPECT_EQ(TabColor(hud.accuracyTab), hud.uiManager->normalTabColor);
  EXPECT_EQ(GraphLabels(), (std::vector<std::string>{"120", "-40", "333"}));

  // A new start hides the results but brings neither the labels nor the player back.
  gm->StartSession();
  EXPECT_FALSE(hud.resultsPanel->activeSelf());
  EXPECT_FALSE(hud.timerText->gameObject()->activeSelf());
  EXPECT_FALSE(scene.fire->enabled());
}

TEST_F(HudTest, AFullHistoryGraphsTheLastTenWithTheNewSessionOnTheRight) {
  Gamedatamanager::ModeHistory full;
  // Ten stored scores from 10 to 100 fill the graph's limit, so the new 333 pushes the oldest, 10,
  // off the left side.
  for (int i = 1; i <= 10; ++i) full.sessions.push_back({i * 10, 50.0f, "01/01 10:00"});
  engine::PlayerPrefs::SetString(aimwell::HistoryKey(Mode::Flicking), aimwell::WriteModeHistory(full));

  LoadGame();
  PlaySession();
  const std::vector<std::string> expected = {"20", "30", "40", "50", "60", "70", "80", "90", "100", "333"};
  EXPECT_EQ(GraphLabels(), expected);
  const std::vector<Vec2> dots = GraphDots();
  ASSERT_EQ(dots.size(), 10u);
  // Ten dots leave nine gaps of 100 units, from 0 to 900.
  EXPECT_NEAR(dots.front().x, 0.0f, 1e-3f);
  EXPECT_NEAR(dots.back().x, 900.0f, 1e-3f);
  EXPECT_NEAR(dots.back().y, 320.0f / 1.2f, 1e-2f);  // the largest value sits at 1 / 1.2 of the height
}

TEST_F(HudTest, WithoutAGraphTheTabsStillSwitchColours) {
  LoadGame();
  // Cleared before the session ends, because the end is what first draws the graph.
  hud.uiManager->windowGraph = nullptr;
  PlaySession();
  EXPECT_TRUE(hud.resultsPanel->activeSelf());
  EXPECT_EQ(TabColor(hud.scoreTab), hud.uiManager->selectedTabColor);
  Click(hud.accuracyTab);
  EXPECT_FALSE(hud.uiManager->ShowScoreGraph());
  EXPECT_EQ(TabColor(hud.scoreTab), hud.uiManager->normalTabColor);
  EXPECT_EQ(TabColor(hud.accuracyTab), hud.uiManager->selectedTabColor);
  // hud.graph still refers to the component itself. Its list stays empty because the manager no
  // longer has a reference through which to draw.
  EXPECT_TRUE(hud.graph->graphObjects.empty());
}

TEST_F(HudTest, WithoutAResultsPanelTheEndChangesNothing) {
  LoadGame();
  // Only the manager's reference is cleared. The panel object still exists, so the test can check
  // that nothing opened it.
  hud.uiManager->gameOverPanel = nullptr;
  PlaySession();
  EXPECT_FALSE(hud.resultsPanel->activeSelf());
  // PlaySession has seen the state reach GameOver, so the session did end. The HUD's whole
  // reaction is skipped, which leaves this text, the running labels, the cursor and the player as
  // they were.
  EXPECT_EQ(hud.finalScoreText->text, "Final Score: 0");
  EXPECT_TRUE(hud.scoreText->gameObject()->activeSelf());
  EXPECT_TRUE(hud.timerText->gameObject()->activeSelf());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  EXPECT_TRUE(scene.fire->enabled());
  EXPECT_TRUE(scene.look->enabled());
  EXPECT_TRUE(hud.graph->graphObjects.empty());
}

TEST_F(HudTest, ItsHandlersGoWithTheHud) {
  LoadGame();
  // Counts the handlers on the four events that the HUD listens to, so the same list can be taken
  // before and after it is destroyed.
  auto counts = [&] {
    return std::vector<std::size_t>{gm->OnScoreChanged.Count(), gm->OnTimerUpdated.Count(), gm->OnGameStarted.Count(),
                                    gm->OnGameEnded.Count()};
  };
  const std::vector<std::size_t> withHud = counts();
  engine::Destroy(hud.uiManager.get());
  // Destruction takes effect during a step, so the handlers are counted only after one.
  host.Step();
  const std::vector<std::size_t> without = counts();
  // Exactly one handler fewer on each event: the HUD had subscribed once to each, and the other
  // listeners remain.
  for (std::size_t i = 0; i < withHud.size(); ++i) EXPECT_EQ(without[i] + 1, withHud[i]) << i;
  // A whole session now runs without reaching the destroyed HUD.
  PlaySession();
  EXPECT_EQ(gm->CurrentScore(), 333);
}

}  // namespace
