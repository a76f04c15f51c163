// The all-time history: every session is kept beside the ten-session history (which
// stays as it is), with its setup and breakdown, per mode; and a kill at any moment
// leaves a session in the history, the high score and the all-time table, or in none.

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/AllTimeHistory.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionSetup.h"
#include "support/Child.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::AllTimeSession;
using aimwell::Gamedatamanager;
using aimwell::TrainingMode;
using engine::PlayerPrefs;

class AllTimeHistoryTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    ASSERT_NE(manager, nullptr);
    RegisterEmptyScene(aimwell::GAME_SCENE);
  }

  void PlaySession(TrainingMode mode, int score, int shots = 1) {
    manager->currentMode = mode;
    manager->StartSession();
    manager->AddScore(score);
    for (int i = 0; i < shots; ++i) manager->RegisterShot();
    manager->RegisterHit();
    manager->EndGame();
  }

  static std::vector<AllTimeSession> AllTime(std::optional<TrainingMode> mode) {
    PlayerPrefs::WaitForWrites();
    auto sessions = aimwell::LoadAllTimeSessions(mode);
    EXPECT_TRUE(sessions.ok()) << (sessions.ok() ? "" : sessions.error());
    return sessions.ok() ? sessions.value() : std::vector<AllTimeSession>{};
  }

  Gamedatamanager* manager = nullptr;
};

TEST_F(AllTimeHistoryTest, EverySessionIsKeptBesideTheTenSessionHistoryWhichStaysAsItIs) {
  aimwell::SetCurrentSessionSetup(aimwell::SessionSetup{30.0f, 103.0f, 800.0f});
  for (int i = 1; i <= 12; ++i) PlaySession(TrainingMode::Flicking, 100 * i);
  aimwell::SetCurrentSessionSetup(std::nullopt);
  PlaySession(TrainingMode::Headshot, 1000, 2);

  // The history is trimmed to ten as ever, its stored form unchanged.
  const auto history = Gamedatamanager::LoadHistory(TrainingMode::Flicking);
  ASSERT_EQ(history.sessions.size(), 10u);
  EXPECT_EQ(history.sessions.front().score, 300);
  const std::string stored = PlayerPrefs::GetString(aimwell::HistoryKey(TrainingMode::Flicking));
  EXPECT_EQ(stored.rfind("{\"sessions\":[{\"score\":300,\"accuracy\":", 0), 0u) << stored;

  const std::vector<AllTimeSession> flicking = AllTime(TrainingMode::Flicking);
  ASSERT_EQ(flicking.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(flicking[static_cast<std::size_t>(i)].score, 100 * (i + 1));
    EXPECT_EQ(flicking[static_cast<std::size_t>(i)].mode, TrainingMode::Flicking);
  }
  EXPECT_EQ(flicking.back().date, history.sessions.back().date);
  EXPECT_FLOAT_EQ(flicking.back().accuracy, 100.0f);
  ASSERT_TRUE(flicking.back().setup);
  EXPECT_FLOAT_EQ(flicking.back().setup->cm360, 30.0f);
  EXPECT_TRUE(flicking.back().breakdown);
  EXPECT_GT(flicking.back().endedAt, 1700000000);

  const std::vector<AllTimeSession> headshot = AllTime(TrainingMode::Headshot);
  ASSERT_EQ(headshot.size(), 1u);
  EXPECT_EQ(headshot[0].score, 500);  // 1000 at one hit of two shots
  EXPECT_FALSE(headshot[0].setup);
  EXPECT_EQ(AllTime(std::nullopt).size(), 13u);

  auto one = aimwell::LoadAllTimeSession(headshot[0].id);
  ASSERT_TRUE(one.ok());
  ASSERT_TRUE(one.value());
  EXPECT_EQ(one.value()->score, 500);
  auto none = aimwell::LoadAllTimeSession(9999);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none.value());
}

// Every session scores more than the last, so each writes the high score, the history
// and an all-time row in one transaction: after a kill the newest of all three agree.
TEST_F(AllTimeHistoryTest, AKillAtAnyMomentLeavesTheSessionInTheHistoryAndTheAllTimeTableOrInNeither) {
  std::mt19937 random(4242);
  std::size_t lastCount = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PlayerPrefs::Close();  // only the other game uses the folder meanwhile
    testsupport::Child game("game", dataDir.path(), [this](testsupport::Child& self, const std::string& data) {
      PlayerPrefs::Close();  // the rerun's own store, in its own folder
      if (!PlayerPrefs::Open(data).ok()) return 90;
      int score = PlayerPrefs::GetInt("HighScore_Strafing") + 1;
      for (bool first = true;; first = false) {
        PlaySession(TrainingMode::Strafing, score++);
        PlayerPrefs::WaitForWrites();
        if (first && !self.Signal()) return 2;
      }
    });
    ASSERT_TRUE(game.WaitForChild()) << game.Join();
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ASSERT_TRUE(game.Kill());

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());
    const std::vector<AllTimeSession> all = AllTime(TrainingMode::Strafing);
    const auto history = Gamedatamanager::LoadHistory(TrainingMode::Strafing);
    ASSERT_FALSE(all.empty());
    ASSERT_FALSE(history.sessions.empty());
    EXPECT_EQ(all.back().score, history.sessions.back().score);
    EXPECT_EQ(all.back().score, PlayerPrefs::GetInt("HighScore_Strafing"));
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].score, all[i - 1].score + 1);
    EXPECT_EQ(all.front().score, 1);  // nothing trimmed
    EXPECT_GT(all.size(), lastCount);
    lastCount = all.size();
  }
  EXPECT_GT(lastCount, 10u);
}

}  // namespace
