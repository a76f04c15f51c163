// The records of a session are never half-written or silently lost: a kill at any
// moment leaves the session in both records or in neither; two games on one data
// folder keep each other's sessions; a record that cannot be read is kept aside
// before it is replaced; a store that cannot be written is told to the player while
// the game goes on.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/SessionRecords.h"
#include "support/Child.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using TrainingMode = Gamedatamanager::TrainingMode;
using engine::PlayerPrefs;
using testsupport::Child;

class RecordSafetyTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    ASSERT_NE(manager, nullptr);
    RegisterEmptyScene(aimwell::GAME_SCENE);
  }

  // A session whose final score is `score` (every shot a hit).
  void PlaySession(int score) {
    manager->StartSession();
    manager->AddScore(score);
    manager->RegisterShot();
    manager->RegisterHit();
    manager->EndGame();
  }

  // A second game on the test's data folder (this test program run again as `role`):
  // it opens the store there and runs `body`. This process's store is closed first,
  // so only the games started here use the folder while they run.
  std::unique_ptr<Child> StartGame(const std::string& role, const std::function<int(Child&)>& body) {
    PlayerPrefs::Close();
    return std::make_unique<Child>(role, dataDir.path(), [body](Child& self, const std::string& data) {
      PlayerPrefs::Close();  // the rerun's own store, in its own folder
      if (!PlayerPrefs::Open(data).ok()) return 90;
      return body(self);
    });
  }
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());
  }
  static std::vector<int> Scores(TrainingMode mode) {
    std::vector<int> scores;
    for (const auto& s : Gamedatamanager::LoadHistory(mode).sessions) scores.push_back(s.score);
    return scores;
  }

  Gamedatamanager* manager = nullptr;
};

// Every session scores more than the last, so each one writes both records. A kill at
// a random moment must leave the high score equal to the newest history entry.
TEST_F(RecordSafetyTest, AKillAtAnyMomentLeavesTheSessionInBothRecordsOrInNeither) {
  std::mt19937 random(12345);
  int lastKept = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto game = StartGame("game", [this](Child& self) {
      int score = PlayerPrefs::GetInt("HighScore_Flicking") + 1;
      for (bool first = true;; first = false) {
        PlaySession(score++);
        // The frames after a session hand the commit's outcome back.
        PlayerPrefs::WaitForWrites();
        if (first && !self.Signal()) return 2;
      }
    });
    ASSERT_TRUE(game->WaitForChild()) << game->Join();
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ASSERT_TRUE(game->Kill());

    Reopen();
    const std::vector<int> scores = Scores(TrainingMode::Flicking);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), scores.back());
    EXPECT_GT(scores.back(), lastKept);
    for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_EQ(scores[i], scores[i - 1] + 1);
    lastKept = scores.back();
  }
}

// Two games on one data folder, each opened before the other played: neither may
// replace the other's better high score or drop its sessions from the history.
TEST_F(RecordSafetyTest, TwoGamesOnOneDataFolderKeepEachOthersRecords) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    // Both open the store first, then play five sessions each at the same time.
    const auto player = [&](const std::string& role, int base) {
      return StartGame(role, [this, base](Child& self) {
        if (!self.Signal() || !self.Wait()) return 3;
        for (int i = 0; i < 5; ++i) {
          PlaySession(base + i);
          if (!PlayerPrefs::WaitForWrites().ok()) return 4;
        }
        return PlayerPrefs::Close().ok() ? 0 : 5;
      });
    };
    const auto strong = player("strong", 9000);
    const auto weak = player("weak", 100);
    ASSERT_TRUE(strong->WaitForChild()) << strong->Join();
    ASSERT_TRUE(weak->WaitForChild()) << weak->Join();
    ASSERT_TRUE(strong->Continue());
    ASSERT_TRUE(weak->Continue());
    EXPECT_EQ(strong->Join(), 0);
    EXPECT_EQ(weak->Join(), 0);

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 9004);
    std::vector<int> scores = Scores(TrainingMode::Flicking);
    std::sort(scores.begin(), scores.end());
    EXPECT_EQ(scores, (std::vector<int>{100, 101, 102, 103, 104, 9000, 9001, 9002, 9003, 9004}));
  }
}

std::string Record(int score) {
  return R"({"score":)" + std::to_string(score) + R"(,"accuracy":50,"date":"03/07 14:05"})";
}
std::string NineGoodAnd(const std::string& bad) {
  std::string text = R"({"sessions":[)";
  for (int i = 1; i <= 9; ++i) text += Record(i) + ",";
  return text + bad + "]}";
}
std::string Nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

struct UnreadableCase {
  const char* name;
  std::function<void()> store;    // puts the bad record in place
  const char* key;                // the record that cannot be read
  std::vector<int> historyAfter;  // scores after one session of 500
  int highScoreAfter;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableRecordTest : public RecordSafetyTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableRecordTest, IsKeptAsideBeforeItIsReplaced) {
  const UnreadableCase& c = GetParam();
  c.store();
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  Reopen();  // from the file, as the next start reads it
  std::string original = PlayerPrefs::HasKey(c.key) ? PlayerPrefs::GetString(c.key) : "";
  if (std::string(c.key).rfind("HighScore", 0) == 0) original = "";  // not text: compared below

  engine::LogCapture log;
  PlaySession(500);
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  EXPECT_TRUE(manager->recordsError().empty());
  EXPECT_EQ(Scores(TrainingMode::Flicking), c.historyAfter);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), c.highScoreAfter);

  Reopen();
  const std::string backup = aimwell::UnreadableKey(c.key, "");
  std::string kept;
  int copies = 0;
  // The copy's key carries the time; find it by its prefix through the warning.
  for (const auto& line : log.lines())
    if (line.level == engine::LogLevel::Warning && line.message.find(backup) != std::string::npos) {
      const std::size_t at = line.message.find(backup);
      const std::string name = line.message.substr(at);
      ++copies;
      EXPECT_TRUE(PlayerPrefs::HasKey(name)) << name;
      kept = PlayerPrefs::GetString(name);
    }
  EXPECT_EQ(copies, 1) << "one warning names the copy";
  if (original.empty()) {
    EXPECT_FALSE(kept.empty());
  } else {
    EXPECT_EQ(kept, original);
  }
}

std::vector<int> NineAnd500() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 500}; }

INSTANTIATE_TEST_SUITE_P(
    Records, UnreadableRecordTest,
    ::testing::Values(
        UnreadableCase{
            "OneRecordOfWrongType",
            [] { PlayerPrefs::SetString("History_Flicking", NineGoodAnd(R"({"score":"x","accuracy":1,"date":"d"})")); },
            "History_Flicking", NineAnd500(), 500},
        UnreadableCase{"OneRecordNested", [] { PlayerPrefs::SetString("History_Flicking", NineGoodAnd(Nested(100))); },
                       "History_Flicking", NineAnd500(), 500},
        UnreadableCase{"OverTheReadBound",
                       [] {
                         // 100,000 records (about 6 MB), written after the game started.
                         std::string text = R"({"sessions":[)";
                         for (int i = 1; i <= 100000; ++i) text += (i > 1 ? "," : "") + Record(i % 10 + 1);
                         PlayerPrefs::SetString("History_Flicking", text + "]}");
                       },
                       "History_Flicking",
                       {500},
                       500},
        UnreadableCase{"NonUtf8Date",
                       [] {
                         PlayerPrefs::SetString("History_Flicking",
                                                NineGoodAnd(R"({"score":3,"accuracy":1,"date":"\xff"})"));
                       },
                       "History_Flicking",
                       {500},
                       500},
        UnreadableCase{"FlippedByte",
                       [] {
                         std::string text = NineGoodAnd(Record(10));
                         text[text.size() / 2] ^= 0x20;
                         PlayerPrefs::SetString("History_Flicking", text);
                       },
                       "History_Flicking",
                       {500},
                       500},
        UnreadableCase{
            "TooDeep", [] { PlayerPrefs::SetString("History_Flicking", Nested(400)); }, "History_Flicking", {500}, 500},
        UnreadableCase{
            "HistoryAsInteger", [] { PlayerPrefs::SetInt("History_Flicking", 7); }, "History_Flicking", {500}, 500},
        UnreadableCase{"HighScoreAsFloat",
                       [] { PlayerPrefs::SetFloat("HighScore_Flicking", 9000.0f); },
                       "HighScore_Flicking",
                       {500},
                       500},
        UnreadableCase{"HighScoreAsText",
                       [] { PlayerPrefs::SetString("HighScore_Flicking", "9000"); },
                       "HighScore_Flicking",
                       {500},
                       500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordSafetyTest, AHistoryWithOneBadRecordShowsTheOthers) {
  PlayerPrefs::SetString("History_Flicking", NineGoodAnd("5"));
  engine::LogCapture log;
  EXPECT_EQ(Scores(TrainingMode::Flicking), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "History_Flicking could not be read in full"));
}

// A store this game can only read (here: written by a newer version): its records are
// shown, each session says its records are not kept, and the file stays as it was.
TEST_F(RecordSafetyTest, AStoreThatCanOnlyBeReadIsShownAndEachSessionIsTold) {
  PlaySession(400);
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  const std::string file = PlayerPrefs::path();
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version = 9", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  engine::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::Open(dataDir.path()).ok());
  ASSERT_TRUE(PlayerPrefs::readOnly());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "new ones are not kept"));
  EXPECT_EQ(Scores(TrainingMode::Flicking), std::vector<int>{400});  // what the statistics show
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 400);

  std::vector<std::string> told;
  manager->OnRecordsNotSaved.Add([&](const std::string& reason) { told.push_back(reason); });
  PlaySession(900);
  PlayerPrefs::DeliverCompletions();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("read-only"), std::string::npos) << told[0];
  EXPECT_EQ(Scores(TrainingMode::Flicking), (std::vector<int>{400, 900}));  // this run goes on in memory

  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());
  EXPECT_EQ(Scores(TrainingMode::Flicking), std::vector<int>{400});  // nothing was written
}

// Another process holds the store's write lock for longer than a commit waits.
TEST_F(RecordSafetyTest, ARecordThatCannotBeWrittenIsToldAndTheGameGoesOn) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(PlayerPrefs::path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  std::vector<std::string> told;
  manager->OnRecordsNotSaved.Add([&](const std::string& reason) { told.push_back(reason); });
  int ended = 0;
  manager->OnGameEnded.Add([&] { ++ended; });
  engine::LogCapture log;
  PlaySession(700);
  // The session ends in its frame; the store is still busy.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(manager->CurrentState(), Gamedatamanager::GameState::GameOver);
  EXPECT_EQ(Scores(TrainingMode::Flicking), std::vector<int>{700});  // shown from memory
  EXPECT_TRUE(told.empty());

  PlayerPrefs::WaitForWrites();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("locked"), std::string::npos) << told[0];
  EXPECT_EQ(manager->recordsError(), told[0]);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The session records could not be saved"));

  // The game goes on; once the store is free, the next save writes the session.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  manager->StartSession();
  EXPECT_TRUE(manager->recordsError().empty());
  ASSERT_TRUE(PlayerPrefs::Save().ok());
  Reopen();
  EXPECT_EQ(Scores(TrainingMode::Flicking), std::vector<int>{700});
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 700);
}

}  // namespace
