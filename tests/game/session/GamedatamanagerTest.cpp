// The session manager's state machine, events, countdown and scene-load rules, driven
// through the real frame loop.

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/services/AdManager.h"
#include "game/services/LeaderboardHandler.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using GameState = Gamedatamanager::GameState;
using TrainingMode = Gamedatamanager::TrainingMode;

// Drives one session manager through Menu, Playing, Paused and GameOver and checks what each
// transition does to the score, the counters, the time scale, the stored records and the events.
// Each test starts from the manager that the startup scene builds, with empty game and menu scenes
// registered so that scene loads can run. Handlers added to the manager's events record what was
// raised and when, and host.Step moves the countdown and pending scene loads forward. The expected
// times rest on the fixture's frame of 1/60 s.
class GamedatamanagerTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    ASSERT_NE(manager, nullptr);
    RegisterEmptyScene(aimwell::GAME_SCENE);
    RegisterEmptyScene(aimwell::MENU_SCENE);
  }

  // Looks at both keys of every mode, so a record written under the wrong mode is found as well.
  // One key is enough for true.
  bool AnyRecordStored() const {
    for (TrainingMode m : aimwell::ALL_TRAINING_MODES)
      if (engine::PlayerPrefs::HasKey(aimwell::HighScoreKey(m)) || engine::PlayerPrefs::HasKey(aimwell::HistoryKey(m)))
        return true;
    return false;
  }

  Gamedatamanager* manager = nullptr;
};

TEST_F(GamedatamanagerTest, StartupSceneGivesOneSurvivingManagerInMenu) {
  EXPECT_EQ(manager->gameSceneName, "Game");
  EXPECT_FLOAT_EQ(manager->defaultGameDuration, 60.0f);
  EXPECT_EQ(manager->CurrentState(), GameState::Menu);

  // The manager has to outlive both loads. The requested load is given a frame to happen before
  // anything is checked.
  engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
  host.Step(1);
  engine::SceneManager::LoadScene(aimwell::GAME_SCENE);
  host.Step(1);
  EXPECT_EQ(Gamedatamanager::Instance.get(), manager);
}

TEST_F(GamedatamanagerTest, StartSessionResetsAndRaisesScoreTimerStartedInOrder) {
  // Leave a finished session with non-zero counters behind first.
  manager->StartSession();
  manager->AddScore(400);
  manager->RegisterShot();
  manager->RegisterKill();
  manager->EndGame();

  // The handlers are added only after the first session has ended, so the list holds nothing but
  // what the second start raises.
  std::vector<std::string> raised;
  manager->OnScoreChanged.Add([&](int s) { raised.push_back("score " + std::to_string(s)); });
  manager->OnTimerUpdated.Add([&](float t) { raised.push_back("timer " + std::to_string(t)); });
  manager->OnGameStarted.Add([&] {
    raised.push_back(manager->CurrentState() == GameState::Playing ? "started while playing" : "started too early");
  });
  manager->StartSession();

  // The score and the timer are announced before OnGameStarted, so a handler of the start finds
  // the new values already out and the state already Playing. The expected timer text goes through
  // to_string as well, which keeps the formatting equal.
  EXPECT_EQ(raised, (std::vector<std::string>{"score 0", "timer " + std::to_string(60.0f), "started while playing"}));
  EXPECT_EQ(manager->CurrentScore(), 0);
  EXPECT_EQ(manager->TotalKills(), 0);
  EXPECT_EQ(manager->TotalShots(), 0);
  EXPECT_FLOAT_EQ(manager->Accuracy(), 0.0f);
  EXPECT_FLOAT_EQ(manager->TimeRemaining(), 60.0f);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(engine::Cursor::visible());
}

TEST_F(GamedatamanagerTest, StartSessionWhilePlayingStartsAfresh) {
  manager->StartSession();
  manager->AddScore(250);
  host.Step(30);
  // There is no EndGame in between: the second start alone must throw away the 250 points and the
  // half second already played.
  manager->StartSession();
  EXPECT_EQ(manager->CurrentScore(), 0);
  EXPECT_FLOAT_EQ(manager->TimeRemaining(), 60.0f);
}

TEST_F(GamedatamanagerTest, ScoreAndCountersChangeOnlyWhilePlaying) {
  manager->StartSession();
  manager->AddScore(100);
  // A negative amount is a penalty and is subtracted: 100 - 30 leaves 70.
  manager->AddScore(-30);
  manager->RegisterShot();
  manager->RegisterShot();
  manager->RegisterHit();
  manager->RegisterKill();
  EXPECT_EQ(manager->CurrentScore(), 70);
  EXPECT_EQ(manager->TotalShots(), 2);
  EXPECT_EQ(manager->TotalHits(), 1);
  EXPECT_EQ(manager->TotalKills(), 1);
  // One hit of two shots; accuracy is a percentage, not a fraction.
  EXPECT_FLOAT_EQ(manager->Accuracy(), 50.0f);
}

struct RefusedCase {
  const char* name;
  GameState state;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Runs the same refused reports once for each state other than Playing.
class RefusedOutsidePlayingTest : public GamedatamanagerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOutsidePlayingTest, ReportsChangeNothingAndRaiseNothing) {
  const GameState state = GetParam().state;
  // The state is reached by the real transitions, and with non-zero counters where a session was
  // played, so that a reset would show up as well as an increase.
  if (state != GameState::Menu) {
    manager->StartSession();
    manager->AddScore(500);
    manager->RegisterShot();
    manager->RegisterHit();
    manager->RegisterKill();
    if (state == GameState::Paused) manager->PauseGame();
    if (state == GameState::GameOver) manager->EndGame();
  }
  ASSERT_EQ(manager->CurrentState(), state);
  // Read after the transition, because EndGame may itself change the score by weighting it with
  // the accuracy. What follows has to be measured from the settled values.
  const int score = manager->CurrentScore();
  const int shots = manager->TotalShots();
  const int hits = manager->TotalHits();
  const int kills = manager->TotalKills();
  int scoreEvents = 0;
  // Added after the set-up, so the 500 points scored there are not counted.
  manager->OnScoreChanged.Add([&](int) { ++scoreEvents; });

  manager->AddScore(100);
  manager->AddScore(-50);
  manager->RegisterShot();
  manager->RegisterHit();
  manager->RegisterKill();

  EXPECT_EQ(manager->CurrentScore(), score);
  EXPECT_EQ(manager->TotalShots(), shots);
  EXPECT_EQ(manager->TotalHits(), hits);
  EXPECT_EQ(manager->TotalKills(), kills);
  EXPECT_EQ(scoreEvents, 0);
}

// The generator puts the state's name into the test name, so a failure reads as Paused rather than
// as an index.
INSTANTIATE_TEST_SUITE_P(States, RefusedOutsidePlayingTest,
                         ::testing::Values(RefusedCase{"Menu", GameState::Menu},
                                           RefusedCase{"Paused", GameState::Paused},
                                           RefusedCase{"GameOver", GameState::GameOver}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamedatamanagerTest, PauseAndResumeOnlyFromTheirStates) {
  manager->PauseGame();  // Menu
  EXPECT_EQ(manager->CurrentState(), GameState::Menu);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  manager->StartSession();
  // A scale of 0.5 tells the two outcomes apart: a resume that wrongly acted while Playing would
  // put it back to 1.
  engine::Time::SetTimeScale(0.5f);
  manager->ResumeGame();  // Playing: not paused, the scale is left alone
  EXPECT_EQ(manager->CurrentState(), GameState::Playing);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);

  manager->PauseGame();
  EXPECT_EQ(manager->CurrentState(), GameState::Paused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  // A second pause is no toggle; the state stays Paused.
  manager->PauseGame();
  EXPECT_EQ(manager->CurrentState(), GameState::Paused);

  manager->ResumeGame();
  EXPECT_EQ(manager->CurrentState(), GameState::Playing);
  // Resuming sets the scale to 1 and does not bring back the 0.5 that was in force before the
  // pause.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  // Ending leaves the scale at 1, and the refused pause after it must not freeze time on the
  // result screen.
  manager->EndGame();
  manager->PauseGame();  // GameOver
  EXPECT_EQ(manager->CurrentState(), GameState::GameOver);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  manager->ResumeGame();
  EXPECT_EQ(manager->CurrentState(), GameState::GameOver);
}

TEST_F(GamedatamanagerTest, CountdownRunsOnScaledTimeAndStandsStillWhilePaused) {
  std::vector<float> timer;
  manager->OnTimerUpdated.Add([&](float t) { timer.push_back(t); });
  manager->StartSession();
  host.Step(30);
  // 30 frames of 1/60 s take half a second off 60. The tolerance covers the rounding of the summed
  // frame times.
  EXPECT_NEAR(manager->TimeRemaining(), 59.5f, 1e-3f);
  ASSERT_EQ(timer.size(), 31u);  // the start, then one per frame
  EXPECT_FLOAT_EQ(timer.back(), manager->TimeRemaining());

  manager->PauseGame();
  const float paused = manager->TimeRemaining();
  // Emptied here so that one event raised during the pause is enough to fail the check below.
  timer.clear();
  host.Step(120);
  // Exact equality is meant: nothing may be subtracted at all, so there is no rounding to allow
  // for.
  EXPECT_EQ(manager->TimeRemaining(), paused);
  EXPECT_TRUE(timer.empty()) << "no countdown while paused";

  manager->ResumeGame();
  // Set after ResumeGame, which would otherwise overwrite it with 1. Time then stands still
  // because of the scale alone, without the Paused state.
  engine::Time::SetTimeScale(0.0f);  // the settings panel freezes time while still Playing
  host.Step(60);
  EXPECT_EQ(manager->TimeRemaining(), paused);
  EXPECT_EQ(manager->CurrentState(), GameState::Playing);

  engine::Time::SetTimeScale(0.5f);
  host.Step(60);
  // 60 frames are one real second, which at half scale costs the session 0.5 s.
  EXPECT_NEAR(manager->TimeRemaining(), paused - 0.5f, 1e-3f);
}

TEST_F(GamedatamanagerTest, CountdownEndsTheSessionOnce) {
  // Half a second is about 30 frames, well inside the 60 that StepUntil is given.
  manager->defaultGameDuration = 0.5f;
  std::vector<float> timer;
  int ended = 0;
  manager->OnTimerUpdated.Add([&](float t) { timer.push_back(t); });
  manager->OnGameEnded.Add([&] { ++ended; });
  manager->StartSession();
  manager->AddScore(100);
  manager->RegisterShot();
  manager->RegisterHit();

  ASSERT_TRUE(host.StepUntil([&] { return manager->CurrentState() == GameState::GameOver; }, 60));
  EXPECT_EQ(ended, 1);
  // The last timer event may carry the overshoot of the final frame, which is less than one frame
  // long, while TimeRemaining reads exactly 0 afterwards. Handlers must therefore accept a value
  // slightly below zero.
  EXPECT_LE(timer.back(), 0.0f);
  EXPECT_GT(timer.back(), -1.0f / 60.0f);
  EXPECT_EQ(manager->TimeRemaining(), 0.0f);
  EXPECT_EQ(manager->CurrentScore(), 100);

  // More frames after the end must neither raise the timer again nor end the session a second
  // time.
  const std::size_t timerEvents = timer.size();
  host.Step(30);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(timer.size(), timerEvents) << "the countdown stops with the session";
}

TEST_F(GamedatamanagerTest, EndGameStoresRecordsBeforeGameEndedHandlersRun) {
  // A mode other than the default Flicking, so that records stored under a fixed mode would be
  // noticed.
  manager->currentMode = TrainingMode::Switching;
  manager->StartSession();
  manager->AddScore(1000);
  manager->RegisterShot();
  manager->RegisterShot();
  manager->RegisterHit();

  bool sawHighScore = false;
  std::size_t sawSessions = 0;
  int sawScore = 0;
  GameState sawState = GameState::Menu;
  int scoreEvents = 0;
  // Added after AddScore, so it counts only what EndGame raises.
  manager->OnScoreChanged.Add([&](int) { ++scoreEvents; });
  // The handler copies what it sees, because checks made after EndGame returns could not tell
  // whether the records were written before or after the event. The score is 1000 at one hit of
  // two shots, so 500 must already be stored and readable.
  manager->OnGameEnded.Add([&] {
    sawHighScore = engine::PlayerPrefs::GetInt("HighScore_Switching") == 500;
    sawSessions = Gamedatamanager::LoadHistory(TrainingMode::Switching).sessions.size();
    sawScore = manager->CurrentScore();
    sawState = manager->CurrentState();
  });
  manager->EndGame();

  EXPECT_TRUE(sawHighScore);
  EXPECT_EQ(sawSessions, 1u);
  EXPECT_EQ(sawScore, 500);
  EXPECT_EQ(sawState, GameState::GameOver);
  EXPECT_EQ(scoreEvents, 0) << "the final score is read from CurrentScore, not announced";
}

// The end of a session: the records, then the leaderboard's upload decision, then the
// advertising component's turn, and last OnGameEnded.
TEST_F(GamedatamanagerTest, EndGameHandsOverToTheLeaderboardThenTheAdThenRaisesOnGameEnded) {
  ASSERT_TRUE(aimwell::LeaderboardHandler::Instance);
  ASSERT_TRUE(aimwell::AdManager::Instance);
  // Each mode gets a stored high score of 10, which the 900 points at one hit of one shot exceed.
  for (TrainingMode mode : aimwell::ALL_TRAINING_MODES) engine::PlayerPrefs::SetInt(aimwell::HighScoreKey(mode), 10);
  // The order is read from log lines, so Info lines have to be let through before the capture
  // starts. The level goes back to Warning ahead of the assertions, since a failed ASSERT leaves
  // the test at once.
  engine::Log::SetMinimumLevel(engine::LogLevel::Info);
  engine::LogCapture log;
  std::size_t linesAtEnd = 0;
  // The number of lines at the moment of OnGameEnded is the boundary: a line with a smaller index
  // was logged before the handler ran.
  manager->OnGameEnded.Add([&] { linesAtEnd = log.lines().size(); });
  manager->StartSession();
  manager->AddScore(900);
  manager->RegisterShot();
  manager->RegisterHit();
  manager->EndGame();
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);

  // Gives the index of the first line containing the text, or the number of lines when there is
  // none.
  const auto at = [&](const std::string& text) {
    for (std::size_t i = 0; i < log.lines().size(); ++i)
      if (log.lines()[i].message.find(text) != std::string::npos) return i;
    return log.lines().size();
  };
  const std::size_t leaderboard = at("Leaderboard: Attempting to submit score...");
  const std::size_t ad = at("Ad cooldown.");
  // Both lines must exist before their order means anything: a missing ad line would get the
  // largest index and pass as later than the leaderboard.
  ASSERT_LT(leaderboard, log.lines().size());
  ASSERT_LT(ad, log.lines().size());
  EXPECT_LT(leaderboard, ad) << "the leaderboard first, then the ad";
  EXPECT_LT(ad, linesAtEnd) << "both before OnGameEnded";
}

TEST_F(GamedatamanagerTest, LoadingAnotherSceneWhilePausedDropsTheSession) {
  int ended = 0;
  manager->OnGameEnded.Add([&] { ++ended; });
  manager->StartSession();
  manager->AddScore(300);
  // The shot and the hit give full accuracy, so an ended session would have had a real score of
  // 300 to store.
  manager->RegisterShot();
  manager->RegisterHit();
  manager->PauseGame();

  engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
  host.Step(1);

  EXPECT_EQ(manager->CurrentState(), GameState::Menu);
  // The pause had set the scale to 0; without this reset the next scene would stand still.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(AnyRecordStored());
  // Two seconds of frames show that no countdown is left running to end the session later and
  // store it after all.
  host.Step(120);
  EXPECT_EQ(manager->CurrentState(), GameState::Menu) << "a dropped session does not count down";
  EXPECT_FALSE(AnyRecordStored());
}

TEST_F(GamedatamanagerTest, LoadingTheGameSceneKeepsARunningSession) {
  manager->StartSession();
  manager->AddScore(120);
  host.Step(60);
  const float before = manager->TimeRemaining();

  // The load changes the mode but neither restarts nor ends the session: score and state carry
  // over.
  manager->LoadGameMode(static_cast<int>(TrainingMode::Tracking));
  host.Step(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(manager->currentMode, TrainingMode::Tracking);
  EXPECT_EQ(manager->CurrentState(), GameState::Playing);
  EXPECT_EQ(manager->CurrentScore(), 120);
  host.Step(30);
  EXPECT_LT(manager->TimeRemaining(), before);
  // 31 frames have passed since the reading, about 0.52 s. The one-second window excludes both a
  // restarted timer and one that jumps.
  EXPECT_GT(manager->TimeRemaining(), before - 1.0f);
}

TEST_F(GamedatamanagerTest, SecondManagerDestroysItselfAndTheFirstKeepsItsState) {
  // A mode other than the default, so a survivor replaced or reset by the duplicate would be seen.
  manager->currentMode = TrainingMode::Headshot;
  int started = 0;
  manager->OnGameStarted.Add([&] { ++started; });

  engine.LoadSceneNow(aimwell::INIT_SCENE);  // builds a second manager
  // The duplicate gets a frame to go before the managers are counted.
  host.Step(1);

  EXPECT_EQ(Gamedatamanager::Instance.get(), manager);
  EXPECT_EQ(engine::FindObjectsOfType<Gamedatamanager>(true).size(), 1u);
  EXPECT_EQ(manager->currentMode, TrainingMode::Headshot);
  manager->StartSession();
  // The handler was added before the duplicate appeared, so a count of one shows that the survivor
  // kept it and raises it once.
  EXPECT_EQ(started, 1);

  // The duplicate left no scene-loaded handler behind: a later load still reaches only
  // the survivor, and nothing touches freed memory (checked under the sanitizers).
  manager->PauseGame();
  engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
  host.Step(1);
  EXPECT_EQ(manager->CurrentState(), GameState::Menu);
}

TEST_F(GamedatamanagerTest, InstanceReadsEmptyOnceDestroyed) {
  engine::Destroy(manager->gameObject());
  // Destruction is given a frame to finish; only then does Instance have to read empty.
  host.Step(1);
  EXPECT_FALSE(Gamedatamanager::Instance);

  // The next one created becomes the instance.
  engine.LoadSceneNow(aimwell::INIT_SCENE);
  // No frame is stepped here: the new manager must be the instance as soon as LoadSceneNow
  // returns.
  ASSERT_TRUE(Gamedatamanager::Instance);
  EXPECT_NE(Gamedatamanager::Instance.get(), nullptr);
}

}  // namespace
