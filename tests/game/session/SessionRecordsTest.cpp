// The stored records of finished sessions: final-score scaling, high scores, the
// ten-session histories, their keys and their JSON form, and the date stamp.

#include <chrono>
#include <ctime>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionDate.h"
#include "support/Child.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using TrainingMode = Gamedatamanager::TrainingMode;
using engine::PlayerPrefs;

// Plays sessions through the manager's own calls, then reads what was stored through PlayerPrefs
// and LoadHistory. Most checks therefore cover the whole way from a shot to the stored text, and
// no test builds a finished session by hand except where it needs odd or damaged data.
class SessionRecordsTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    manager = LoadInit();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
    // pointer without checking it again.
    ASSERT_NE(manager, nullptr);
    RegisterEmptyScene(aimwell::GAME_SCENE);
  }

  // A whole session as the game reports it: points first, then shots and hits.
  void PlaySession(int points, int hits, int shots) {
    manager->StartSession();
    manager->AddScore(points);
    // A hit does not count as a shot, so each hit needs its own RegisterShot. Mind the argument
    // order: hits come before shots, although the shots are registered first.
    for (int i = 0; i < shots; ++i) manager->RegisterShot();
    for (int i = 0; i < hits; ++i) manager->RegisterHit();
    manager->EndGame();
  }

  Gamedatamanager* manager = nullptr;
};

// The final score is the points times hits over shots, with the fraction cut off toward zero: 1000
// at 1 of 3 gives 333, and -200 at 1 of 3 gives -66, where rounding or flooring would give -67.
struct FinalScoreCase {
  const char* name;
  int points, hits, shots;
  int finalScore;
  // Compared exactly, so the order of the arithmetic matters. Dividing first in float and then
  // multiplying by 100 gives 33.333336 for 1 of 3, while the float nearest to 100/3 is 33.333332.
  float accuracy;
};
// googletest finds this overload by argument-dependent lookup and prints the case name in a
// failure, not the raw bytes of the struct.
void PrintTo(const FinalScoreCase& c, std::ostream* os) { *os << c.name; }

class FinalScoreTest : public SessionRecordsTest, public ::testing::WithParamInterface<FinalScoreCase> {};

TEST_P(FinalScoreTest, ScoreIsScaledByAccuracyAndStoredAsFinal) {
  const FinalScoreCase& c = GetParam();
  PlaySession(c.points, c.hits, c.shots);

  // EndGame replaces the running score with the scaled one, so the manager and the stored record
  // must show the same number.
  EXPECT_EQ(manager->CurrentScore(), c.finalScore);
  EXPECT_EQ(manager->TimeRemaining(), 0.0f);
  EXPECT_EQ(manager->CurrentState(), Gamedatamanager::GameState::GameOver);

  // Read without waiting for the storage thread: a session must be visible in its history as soon
  // as EndGame returns.
  Gamedatamanager::ModeHistory history = Gamedatamanager::LoadHistory(TrainingMode::Flicking);
  ASSERT_EQ(history.sessions.size(), 1u);
  EXPECT_EQ(history.sessions[0].score, c.finalScore);
  EXPECT_EQ(history.sessions[0].accuracy, c.accuracy);  // exactly the float, through the store
  // The stamp has a fixed width of 11 characters, as in "03/07 14:05".
  EXPECT_EQ(history.sessions[0].date.size(), 11u);
  // Only a positive final score makes a high score.
  EXPECT_EQ(PlayerPrefs::HasKey("HighScore_Flicking"), c.finalScore > 0);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking", 0), c.finalScore > 0 ? c.finalScore : 0);
}

// With no shots there is nothing to divide by, and the accuracy is 0, so 700 points end as 0. That
// case, the one without hits and the two negative ones must also leave the high score key absent.
INSTANTIATE_TEST_SUITE_P(Cases, FinalScoreTest,
                         ::testing::Values(FinalScoreCase{"OneOfThree", 1000, 1, 3, 333, 33.333336f},
                                           FinalScoreCase{"NegativeAtHalf", -200, 1, 2, -100, 50.0f},
                                           FinalScoreCase{"NegativeOneOfThree", -200, 1, 3, -66, 33.333336f},
                                           FinalScoreCase{"NoShotCounted", 700, 0, 0, 0, 0.0f},
                                           FinalScoreCase{"AllHits", 450, 4, 4, 450, 100.0f},
                                           FinalScoreCase{"ShotsWithoutHits", 900, 0, 5, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionRecordsTest, StoredHistoryTextIsCompactWithMembersInOrder) {
  PlaySession(1000, 1, 3);
  // The date comes from the clock at the session's end, so it is read back and put into the
  // expected text. The rest is fixed, including the accuracy's short form, which still reads back
  // as the same float.
  const std::string date = Gamedatamanager::LoadHistory(TrainingMode::Flicking).sessions.at(0).date;
  EXPECT_EQ(PlayerPrefs::GetString("History_Flicking"),
            R"({"sessions":[{"score":333,"accuracy":33.333336,"date":")" + date + R"("}]})");
}

// The -1 for a missing key works because GetInt is given -1 as its default below, so one
// comparison covers both an absent key and a stored value.
struct HighScoreCase {
  const char* name;
  int stored;  // -1: no key
  int finalScore;
  bool isNew;
  int storedAfter;  // -1: still no key
};
void PrintTo(const HighScoreCase& c, std::ostream* os) { *os << c.name; }

class HighScoreTest : public SessionRecordsTest, public ::testing::WithParamInterface<HighScoreCase> {};

TEST_P(HighScoreTest, OnlyABetterScoreReplacesTheStoredOne) {
  const HighScoreCase& c = GetParam();
  if (c.stored >= 0) PlayerPrefs::SetInt("HighScore_Flicking", c.stored);
  manager->StartSession();
  manager->AddScore(c.finalScore);  // no shots: keep the raw score by not ending the session

  // Called in the middle of a session, so it compares the raw score. The return value tells
  // whether this score became the new record.
  EXPECT_EQ(manager->SaveHighScore(), c.isNew);
  EXPECT_EQ(PlayerPrefs::HasKey("HighScore_Flicking"), c.storedAfter >= 0);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking", -1), c.storedAfter);
}

// The comparison is strict: 500 against a stored 500 is not new, 501 is. A missing key acts like a
// stored 0, so a first score of 0 or -50 creates no key.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighScoreTest,
    ::testing::Values(HighScoreCase{"FirstPositive", -1, 300, true, 300}, HighScoreCase{"FirstZero", -1, 0, false, -1},
                      HighScoreCase{"FirstNegative", -1, -50, false, -1}, HighScoreCase{"Equal", 500, 500, false, 500},
                      HighScoreCase{"OneBetter", 500, 501, true, 501}, HighScoreCase{"Worse", 500, 499, false, 500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionRecordsTest, RecordsSurviveTheAppDyingRightAfterTheSession) {
  // The other game ends the session, lets the storage thread finish (as the frames
  // after the session do) and dies without closing the store: only what EndGame
  // committed reaches the file.
  PlayerPrefs::Close();  // only the other game uses the folder meanwhile
  // The body runs in the other process, where a failed check could not reach this test's result.
  // Each failing step returns its own exit code instead, and Join hands it back.
  testsupport::Child game("game", dataDir.path(), [this](testsupport::Child&, const std::string& data) {
    PlayerPrefs::Close();  // the rerun's own store, in its own folder
    if (!PlayerPrefs::Open(data).ok()) return 3;
    PlaySession(800, 1, 1);
    if (!PlayerPrefs::WaitForWrites().ok()) return 4;
    return 0;  // gone without closing anything
  });
  ASSERT_EQ(game.Join(), 0);

  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 800);
  EXPECT_EQ(Gamedatamanager::LoadHistory(TrainingMode::Flicking).sessions.size(), 1u);
}

TEST_F(SessionRecordsTest, EleventhSessionKeepsTheSecondToEleventh) {
  // One hit in one shot is full accuracy, so the stored scores equal the points and the expected
  // list can be read directly.
  for (int i = 1; i <= 11; ++i) PlaySession(i * 100, 1, 1);
  Gamedatamanager::ModeHistory history = Gamedatamanager::LoadHistory(TrainingMode::Flicking);
  std::vector<int> scores;
  for (const auto& s : history.sessions) scores.push_back(s.score);
  // The history runs from oldest to newest. The eleventh session pushes out the first, the one
  // with 100 points.
  EXPECT_EQ(scores, (std::vector<int>{200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}));
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 1100);
}

// Twelve sessions ended one right after the other, a frame between them delivering
// the finished commits: after each one the history holds the last ten so far, and
// after the store is closed so does the file.
TEST_F(SessionRecordsTest, TwelveSessionsBackToBackAreAllRecorded) {
  const auto scores = [] {
    std::vector<int> out;
    for (const auto& s : Gamedatamanager::LoadHistory(TrainingMode::Flicking).sessions) out.push_back(s.score);
    return out;
  };
  std::vector<int> expected;
  for (int i = 1; i <= 12; ++i) {
    PlaySession(i * 100, 1, 1);
    expected.push_back(i * 100);
    // Repeats the trimming on the expected list: from the eleventh session on, the oldest score
    // leaves the front.
    if (expected.size() > aimwell::MAX_HISTORY_SESSIONS) expected.erase(expected.begin());
    // A frame of varying length: the commits finish before, between and after frames.
    std::this_thread::sleep_for(std::chrono::microseconds((i % 5) * 400));
    // The sleep before this frame cycles through 400, 800, 1200, 1600 and 0 microseconds. Whenever
    // an earlier commit is delivered, it must not bring back an older history or drop the newest
    // session.
    host.Step(1);
    ASSERT_EQ(scores(), expected) << "after session " << i;
  }
  ASSERT_TRUE(PlayerPrefs::Close().ok());
  // Clears the values in memory, so that the checks below see just what Open reads from the file.
  // It must come after Close: with the store still open, the deletion would reach the records
  // themselves.
  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Open(dataDir.path()).ok());
  EXPECT_EQ(scores(), expected);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Flicking"), 1200);
}

// A history far beyond ten sessions, found when the game starts: a long one is cut
// to its last ten in one step at the session's end; one over the read bound is kept
// aside whole before the first frame, so the session's end neither copies nor parses it.
struct StoredHistoryCase {
  const char* name;
  int stored;              // records 1..n
  std::vector<int> after;  // the scores once a session of 777 points has ended
};
void PrintTo(const StoredHistoryCase& c, std::ostream* os) { *os << c.name; }

class StoredHistoryTest : public SessionRecordsTest, public ::testing::WithParamInterface<StoredHistoryCase> {
 protected:
  // The text must be stored before the base SetUp runs, because the oversized history is dealt
  // with while the game starts there. Stored afterwards, it would be met first at the session's
  // end.
  void SetUp() override {
    text = R"({"sessions":[)";
    for (int i = 1; i <= GetParam().stored; ++i)
      text += (i > 1 ? "," : "") + (R"({"score":)" + std::to_string(i) + R"(,"accuracy":50,"date":"01/02 03:04"})");
    text += "]}";
    PlayerPrefs::SetString("History_Flicking", text);
    SessionRecordsTest::SetUp();  // the game starts on this store
  }
  std::string text;
  // A member rather than a local in the test, because the warning about an oversized history is
  // logged during SetUp and a capture begun in the test body would miss it.
  engine::LogCapture log;
};

TEST_P(StoredHistoryTest, IsTrimmedOrSetAside) {
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  const bool oversized = text.size() > aimwell::MAX_HISTORY_TEXT_BYTES;
  // Just starting the game changes nothing in a history within the bound, even one of 5000
  // records. An oversized one has already been replaced by an empty list.
  EXPECT_EQ(PlayerPrefs::GetString("History_Flicking"), oversized ? R"({"sessions":[]})" : text);

  PlaySession(777, 1, 1);
  ASSERT_TRUE(PlayerPrefs::WaitForWrites().ok());
  std::vector<int> scores;
  for (const auto& s : Gamedatamanager::LoadHistory(TrainingMode::Flicking).sessions) scores.push_back(s.score);
  // For 5000 stored records the new session takes one of the ten places, which leaves 4992 to 5000
  // and then 777. The oversized history starts again from empty, so 777 stands alone.
  EXPECT_EQ(scores, GetParam().after);
  // The warning names the copy, which holds the text byte for byte.
  int copies = 0;
  for (const auto& line : log.lines()) {
    const std::size_t at = line.message.find("History_Flicking_Unreadable_");
    if (line.level != engine::LogLevel::Warning || at == std::string::npos) continue;
    ++copies;
    // The key is taken as everything from its prefix to the end of the message, so the warning
    // must end with the key's name.
    EXPECT_EQ(PlayerPrefs::GetString(line.message.substr(at)), text);
  }
  EXPECT_EQ(copies, oversized ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, StoredHistoryTest,
    ::testing::Values(StoredHistoryCase{"Long", 5000, {4992, 4993, 4994, 4995, 4996, 4997, 4998, 4999, 5000, 777}},
                      StoredHistoryCase{"Oversized", 100000, {777}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionRecordsTest, ModesNeverMix) {
  manager->currentMode = TrainingMode::Headshot;
  PlaySession(600, 1, 2);
  // Both keys must exist for the mode just played and for no other named mode. The high score is
  // 600 at 1 of 2, so 300.
  for (TrainingMode m : aimwell::ALL_TRAINING_MODES) {
    const bool headshot = m == TrainingMode::Headshot;
    EXPECT_EQ(PlayerPrefs::HasKey(aimwell::HistoryKey(m)), headshot) << aimwell::TrainingModeName(m);
    EXPECT_EQ(PlayerPrefs::HasKey(aimwell::HighScoreKey(m)), headshot) << aimwell::TrainingModeName(m);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_Headshot"), 300);

  manager->currentMode = TrainingMode::Strafing;
  PlaySession(100, 1, 1);
  // Playing a second mode must neither add to the first mode's history nor replace it.
  EXPECT_EQ(Gamedatamanager::LoadHistory(TrainingMode::Headshot).sessions.size(), 1u);
  EXPECT_EQ(Gamedatamanager::LoadHistory(TrainingMode::Strafing).sessions.size(), 1u);
  EXPECT_EQ(Gamedatamanager::LoadHistory(TrainingMode::Strafing).sessions[0].score, 100);
}

TEST_F(SessionRecordsTest, ModeWithoutANameIsKeyedByItsNumber) {
  // No mode has the number 7, so the keys use the number itself. The frame that follows runs
  // before the session is played.
  manager->LoadGameMode(7);
  host.Step(1);
  PlaySession(250, 1, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("HighScore_7"), 250);
  EXPECT_TRUE(PlayerPrefs::HasKey("History_7"));
  EXPECT_EQ(Gamedatamanager::LoadHistory(static_cast<TrainingMode>(7)).sessions.size(), 1u);
  for (TrainingMode m : aimwell::ALL_TRAINING_MODES) EXPECT_FALSE(PlayerPrefs::HasKey(aimwell::HistoryKey(m)));
  EXPECT_EQ(aimwell::HistoryKey(static_cast<TrainingMode>(-1)), "History_-1");
}

TEST_F(SessionRecordsTest, LoadHistoryWithoutAKeyIsEmptyAndWritesNothing) {
  EXPECT_TRUE(Gamedatamanager::LoadHistory(TrainingMode::Tracking).sessions.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("History_Tracking"));
}

struct CorruptCase {
  const char* name;
  const char* text;
};
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptHistoryTest : public SessionRecordsTest, public ::testing::WithParamInterface<CorruptCase> {};

// None of the texts holds a valid record, so each reads as empty whether it fails as a whole or
// just in its one record.
TEST_P(CorruptHistoryTest, ReadsAsEmptyWithAWarningUntilTheNextSaveReplacesIt) {
  const std::string bad = GetParam().text;
  PlayerPrefs::SetString("History_Flicking", bad);
  engine::LogCapture log;
  EXPECT_TRUE(Gamedatamanager::LoadHistory(TrainingMode::Flicking).sessions.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "History_Flicking could not be read"));
  EXPECT_EQ(PlayerPrefs::GetString("History_Flicking"), bad) << "reading leaves the text alone";

  PlaySession(200, 1, 1);
  // Ending the session meets the bad text and may warn about it, so the log is emptied first. The
  // count below then covers just the reading of the replaced history.
  log.Clear();
  Gamedatamanager::ModeHistory history = Gamedatamanager::LoadHistory(TrainingMode::Flicking);
  ASSERT_EQ(history.sessions.size(), 1u);
  EXPECT_EQ(history.sessions[0].score, 200);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// Some of these are valid JSON with values that do not fit: 3000000000 is above the largest 32-bit
// int, 2147483647, and 1e300 is beyond the range of a float. A score of 12.5 is refused, not cut
// to 12.
INSTANTIATE_TEST_SUITE_P(
    Texts, CorruptHistoryTest,
    ::testing::Values(
        CorruptCase{"Empty", ""}, CorruptCase{"NotJson", "not json"},
        CorruptCase{"Truncated", R"({"sessions":[{"score":1,)"}, CorruptCase{"Array", "[]"},
        CorruptCase{"NoSessions", "{}"}, CorruptCase{"NullSessions", R"({"sessions":null})"},
        CorruptCase{"SessionsObject", R"({"sessions":{"score":1}})"},
        CorruptCase{"RecordNumber", R"({"sessions":[5]})"},
        CorruptCase{"ScoreText", R"({"sessions":[{"score":"12","accuracy":50,"date":"03/07 14:05"}]})"},
        CorruptCase{"ScoreFraction", R"({"sessions":[{"score":12.5,"accuracy":50,"date":"03/07 14:05"}]})"},
        CorruptCase{"ScoreTooLarge", R"({"sessions":[{"score":3000000000,"accuracy":50,"date":"03/07 14:05"}]})"},
        CorruptCase{"AccuracyText", R"({"sessions":[{"score":12,"accuracy":"50","date":"03/07 14:05"}]})"},
        CorruptCase{"AccuracyBeyondFloat", R"({"sessions":[{"score":12,"accuracy":1e300,"date":"03/07 14:05"}]})"},
        CorruptCase{"DateNumber", R"({"sessions":[{"score":12,"accuracy":50,"date":7}]})"},
        CorruptCase{"DateMissing", R"({"sessions":[{"score":12,"accuracy":50}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value of the wrong stored type counts as unreadable and is warned about; it is not treated
// like a missing key.
TEST_F(SessionRecordsTest, HistoryStoredAsAnIntegerReadsAsEmpty) {
  PlayerPrefs::SetInt("History_Flicking", 5);
  engine::LogCapture log;
  EXPECT_TRUE(Gamedatamanager::LoadHistory(TrainingMode::Flicking).sessions.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "History_Flicking could not be read"));
}

// What counts is a number's value, not its spelling: 12.0 is a whole score and 3.3e1 is 33.
// Members the reader does not know are skipped without rejecting the record.
TEST(HistoryJsonTest, ReadsAnyNumberFormForAccuracyAndIntegralScores) {
  auto history = aimwell::ReadModeHistory(
      R"({"sessions":[{"score":12.0,"accuracy":3.3e1,"date":"a"},{"score":-5,"accuracy":33,"date":"b"},)"
      R"({"score":0,"accuracy":33.333336,"date":"c","extra":true}]})");
  ASSERT_TRUE(history.has_value());
  ASSERT_EQ(history->sessions.size(), 3u);
  EXPECT_EQ(history->sessions[0].score, 12);
  EXPECT_EQ(history->sessions[0].accuracy, 33.0f);
  EXPECT_EQ(history->sessions[1].score, -5);
  EXPECT_EQ(history->sessions[1].accuracy, 33.0f);
  EXPECT_EQ(history->sessions[2].accuracy, 33.333336f);
  EXPECT_EQ(history->sessions[2].date, "c");
}

TEST(HistoryJsonTest, WrittenHistoryReadsBackExactly) {
  Gamedatamanager::ModeHistory original;
  // Several of these accuracies have no exact decimal form, so the writer must give enough digits
  // to restore the same float. The scores derived from them cover both signs, from -200 for 0 to
  // 500 for 100.
  for (float a : {0.0f, 100.0f, 33.333336f, 66.66667f, 0.1f, 14.285714f})
    original.sessions.push_back({static_cast<int>(a * 7) - 200, a, "12/31 23:59"});
  auto back = aimwell::ReadModeHistory(aimwell::WriteModeHistory(original));
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->sessions.size(), original.sessions.size());
  for (std::size_t i = 0; i < original.sessions.size(); ++i) {
    EXPECT_EQ(back->sessions[i].score, original.sessions[i].score);
    EXPECT_EQ(back->sessions[i].accuracy, original.sessions[i].accuracy);
    EXPECT_EQ(back->sessions[i].date, original.sessions[i].date);
  }
  // An empty history is still written with its sessions array, because the reader refuses a bare
  // {}.
  EXPECT_EQ(aimwell::WriteModeHistory({}), R"({"sessions":[]})");
}

struct DateCase {
  int year, month, day, hour, minute;
  const char* expected;
};

TEST(SessionDateTest, FormatsLocalTimeAsMonthDayHourMinute) {
  for (const DateCase& c : {DateCase{2024, 3, 7, 14, 5, "03/07 14:05"}, DateCase{2023, 12, 31, 23, 59, "12/31 23:59"},
                            DateCase{2025, 1, 1, 0, 0, "01/01 00:00"}}) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    // A negative value lets mktime work out whether daylight saving time applies. A 0 would claim
    // it does not and could shift the result by an hour.
    local.tm_isdst = -1;
    // mktime reads the fields as local time and FormatSessionDate writes local time, so the
    // expected text holds in whatever time zone the test runs.
    const std::time_t t = std::mktime(&local);
    EXPECT_EQ(aimwell::FormatSessionDate(std::chrono::system_clock::from_time_t(t)), c.expected);
  }
}

// Names match by exact case. The number used in the key of an unnamed mode does not convert back:
// "History_7" can be written, but "7" is not accepted as a mode name.
TEST(RecordKeysTest, ModeNamesRoundTripAndOthersAreRefused) {
  for (TrainingMode m : aimwell::ALL_TRAINING_MODES)
    EXPECT_EQ(aimwell::TrainingModeFromName(aimwell::TrainingModeName(m)), m);
  EXPECT_EQ(aimwell::HighScoreKey(TrainingMode::Strafing), "HighScore_Strafing");
  EXPECT_EQ(aimwell::HistoryKey(TrainingMode::Tracking), "History_Tracking");
  EXPECT_FALSE(aimwell::TrainingModeFromName("flicking").has_value());
  EXPECT_FALSE(aimwell::TrainingModeFromName("7").has_value());
  EXPECT_FALSE(aimwell::TrainingModeFromName("").has_value());
}

}  // namespace
