// The `aimwell` executable's options, run as a separate process.

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/AimwellProcess.h"
#include "engine/core/Utf8Path.h"
#include "engine/storage/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/scenes/Scenes.h"
#include "game/session/Gamedatamanager.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;

using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::RunResult;

// Returns while the program runs, which lets a test signal it or lock its store before calling
// Finish with the same folder.
pid_t Spawn(const std::vector<std::string>& args, const std::string& dir) {
  return testsupport::SpawnAimwell(args, dir);
}
RunResult Finish(pid_t pid, const std::string& dir) { return testsupport::FinishProgram(pid, dir); }

class CommandLineTest : public ::testing::Test {
 protected:
  // Each call captures into the same folder, so a test keeps the returned RunResult and not the
  // files if it runs the program again.
  RunResult Run(const std::vector<std::string>& args) { return Finish(Spawn(args, outDir.path()), outDir.path()); }

  testsupport::TempDir outDir;   // captured output
  testsupport::TempDir dataDir;  // the store of the run
};

TEST_F(CommandLineTest, HelpListsTheOptions) {
  RunResult r = Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out.rfind("Usage: aimwell", 0), 0u) << r.out;
  for (const char* option : {"--headless", "--frames N", "--export-stats [FILE]", "--data-dir DIR", "--mode NAME",
                             "--scene NAME", "--size WxH", "--hz H"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  // Help that was asked for is a result, so it goes to standard output and standard error stays
  // empty.
  EXPECT_TRUE(r.err.empty());
}

TEST_F(CommandLineTest, VersionIsOneLine) {
  RunResult r = Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
  EXPECT_EQ(r.out.rfind("aimwell ", 0), 0u) << r.out;
  // Longer than the bare name, space and newline, so some version text must stand between them.
  EXPECT_GT(r.out.size(), std::string("aimwell \n").size());
}

TEST_F(CommandLineTest, BadCommandLinesExitTwoWithOneLine) {
  // Besides unknown options and bad values, these hold options that are fine alone but not
  // together, such as --format csv without --export-stats or --perf-overlay with --headless. 86401
  // seconds is one more than a day. Cases that could get as far as a store mostly name the test's
  // own folder.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--frames", "three", "--headless"},
      {"--headless", "--frames", "1", "--mode", "Sniping", "--data-dir", dataDir.path()},
      {"--headless", "--frames", "1", "--mode", "", "--data-dir", dataDir.path()},
      // Session lengths whose countdown could not last what they say.
      {"--headless", "--autoplay", "--mode", "Flicking", "--seconds", "1e30", "--data-dir", dataDir.path()},
      {"--headless", "--autoplay", "--mode", "Flicking", "--seconds", "86401", "--data-dir", dataDir.path()},
      {"--scene", "Nowhere", "--headless", "--frames", "1", "--data-dir", dataDir.path()},
      {"--scene"},
      {"--scene", "EyeTraining", "--mode", "Flicking", "--headless", "--frames", "1"},
      {"--size", "1280x", "--frames", "1"},
      {"--export-stats", "--format", "xml"},
      {"--format", "csv", "--headless", "--frames", "1"},
      {"--headless", "--frames", "1", "--frame-log", "frames.log"},
      {"--headless", "--frames", "1", "--perf-overlay"},
      {"--headless", "--frames", "1", "--screenshot", "shot.png"},
      {"--headless", "--frames", "1", "--server", "http://[::1]:abc"},
      {"--headless", "--frames", "1", "--server", "http://]:9"},
      {"--headless", "--autoplay", "--mode", "Flicking", "--screenshot", "shot.png"},
      {"--frame-log"},
  };
  for (const auto& args : cases) {
    RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    // An ASSERT, so the first case with more or fewer lines ends the whole test and the later
    // cases are not run.
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind("aimwell: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  // The loop checks just the shape of the message. From here on the wording counts: it has to name
  // the bad word and, for modes and scenes, the valid choices.
  EXPECT_NE(Run({"--bogus"}).err.find("--bogus"), std::string::npos);
  EXPECT_NE(
      Run({"--headless", "--mode", "Sniping"}).err.find("valid: Flicking, Tracking, Switching, Headshot, Strafing"),
      std::string::npos);
  const std::string unknownScene = Run({"--scene", "Nowhere"}).err;
  EXPECT_NE(unknownScene.find("Nowhere"), std::string::npos) << unknownScene;
  // Taken from the game's own list, so a scene added there must also turn up in the message.
  for (const char* scene : aimwell::SceneNames()) EXPECT_NE(unknownScene.find(scene), std::string::npos) << scene;
}

TEST_F(CommandLineTest, SceneOpensAfterInitHeadless) {
  // 240 frames at 120 Hz are two simulated seconds, time for the start-up scene to hand over to
  // the requested one.
  RunResult headless =
      Run({"--scene", "EyeTraining", "--headless", "--frames", "240", "--hz", "120", "--data-dir", dataDir.path()});
  EXPECT_EQ(headless.exitCode, 0) << headless.err;
  // The exit code alone would not show a scene that failed to load, so the log is searched too.
  EXPECT_EQ(headless.err.find("couldn't be loaded"), std::string::npos) << headless.err;
}

TEST_F(CommandLineTest, HeadlessFramesRunsAndExits) {
  RunResult r = Run({"--headless", "--frames", "3", "--data-dir", dataDir.path()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
  // Only the start is compared, since the scene reached without --mode is left open; the runs
  // below name theirs exactly.
  EXPECT_EQ(r.out.rfind("aimwell: ran 3 headless frames; scene \"", 0), 0u) << r.out;
  EXPECT_FALSE(std::filesystem::is_empty(dataDir.path())) << "the store is created in the data folder";

  // Mode names in any case.
  for (const char* name : {"Strafing", "strafing", "STRAFING", "sTrAfInG"}) {
    RunResult inMode = Run({"--headless", "--frames", "3", "--mode", name, "--data-dir", dataDir.path()});
    EXPECT_EQ(inMode.exitCode, 0) << name << ": " << inMode.err;
    EXPECT_EQ(inMode.out, "aimwell: ran 3 headless frames; scene \"Game\"\n") << name;
  }
}

// A folder named in another script than the system's code page (a player's name) is
// the folder used: on Windows the arguments are read as the UTF-16 command line.
TEST_F(CommandLineTest, ADataFolderNamedInAnyScriptIsTheOneUsed) {
  // The literal is split after \x9c because a hex escape takes every hex digit that follows, and
  // the "b" of "bung" is one.
  const std::string name =
      "\xc3\x9c"
      "bung \xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf";  // "Übung データ"
  const std::string folder = dataDir / name;
  RunResult r = Run({"--headless", "--frames", "1", "--data-dir", folder});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Converted from UTF-8 explicitly: a path built straight from the string would be read in the
  // system's code page on Windows.
  const std::filesystem::path made = engine::PathFromUtf8(folder);
  ASSERT_TRUE(std::filesystem::is_directory(made)) << r.err;
  EXPECT_FALSE(std::filesystem::is_empty(made)) << "the store is created in the named folder";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(engine::PathFromUtf8(dataDir.path())))
    names.push_back(engine::PathToUtf8(entry.path().filename()));
  // Comparing the whole listing also catches a second, misnamed folder beside the right one.
  EXPECT_EQ(names, std::vector<std::string>{name}) << "no other folder (a name with '?' for the letters)";
}

TEST_F(CommandLineTest, HeadlessWithoutFramesRunsUntilAskedToStop) {
#ifdef _WIN32
  // The stop request is a console control event sent to the run; Windows delivers it
  // between processes, Wine does not (GenerateConsoleCtrlEvent fails there).
  if (testsupport::windows::RunningUnderWine())
    GTEST_SKIP() << "Wine delivers no console control events between processes, so the run cannot be asked to stop";
#endif
  const pid_t pid = Spawn({"--headless", "--data-dir", dataDir.path()}, outDir.path());
  // A failed spawn must end the test here: kill with -1 would signal every process the user may
  // reach.
  ASSERT_GT(pid, 0);
  // The stop handler is in place before the store is opened; wait for the store.
  for (int i = 0; i < 2000 && std::filesystem::is_empty(dataDir.path()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The wait above gives up after 2000 × 5 ms, about ten seconds; a run that never made its store
  // fails here and is not signalled.
  ASSERT_FALSE(std::filesystem::is_empty(dataDir.path()));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The run has no frame limit, so this request is what ends it, and exit code 0 shows that it
  // shut down in order and was not killed by the signal.
  kill(pid, SIGTERM);
  RunResult r = Finish(pid, outDir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Sessions played through the manager in this process, then read by the binary.
class ExportStatsTest : public testsupport::SessionTest {
 protected:
  RunResult Run(const std::vector<std::string>& args) { return Finish(Spawn(args, outDir.path()), outDir.path()); }

  void PlaySession(Gamedatamanager::TrainingMode mode, int points, int hits, int shots) {
    // Instance is used without a null check, so the tests assert that LoadInit worked before they
    // play.
    Gamedatamanager* m = Gamedatamanager::Instance.get();
    m->currentMode = mode;
    m->StartSession();
    m->AddScore(points);
    // Shots come before hits, and both before EndGame, which settles the score: 1000 points with 1
    // hit in 3 shots are stored as 333.
    for (int i = 0; i < shots; ++i) m->RegisterShot();
    for (int i = 0; i < hits; ++i) m->RegisterHit();
    m->EndGame();
  }

  testsupport::TempDir outDir;
};

TEST_F(ExportStatsTest, EmptyStoreGivesEveryModeWithNothingInIt) {
  // Closes this process's own hold on the store before the program opens the same folder.
  engine::PlayerPrefs::Close();
  RunResult r = Run({"--export-stats", "--data-dir", dataDir.path()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The whole text is compared, which fixes the order of modes and keys: a mode never played is
  // still listed, with zero and empty arrays.
  EXPECT_EQ(r.out, R"({"modes":{"Flicking":{"highScore":0,"sessions":[],"setups":[]},)"
                   R"("Tracking":{"highScore":0,"sessions":[],"setups":[]},)"
                   R"("Switching":{"highScore":0,"sessions":[],"setups":[]},)"
                   R"("Headshot":{"highScore":0,"sessions":[],"setups":[]},)"
                   R"("Strafing":{"highScore":0,"sessions":[],"setups":[]}},"allTime":[]})"
                   "\n");
}

TEST_F(ExportStatsTest, PrintsStoredRecordsOrWritesThemToAFile) {
  ASSERT_NE(LoadInit(), nullptr);
  // The three sessions differ on purpose: 1000 points at 1 of 3 become 333, 200 at 1 of 1 stay
  // 200, and the negative one must leave its mode's high score at 0.
  PlaySession(Gamedatamanager::TrainingMode::Flicking, 1000, 1, 3);
  PlaySession(Gamedatamanager::TrainingMode::Flicking, 200, 1, 1);
  PlaySession(Gamedatamanager::TrainingMode::Headshot, -200, 1, 2);
  // Read while the store is still open here; it is compared with the exported text below.
  const std::string headshotHistory = engine::PlayerPrefs::GetString("History_Headshot");
  engine::PlayerPrefs::Close();

  RunResult r = Run({"--export-stats", "--data-dir", dataDir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(Lines(r.out).size(), 1u);
  auto parsed = engine::ParseJson(r.out);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const engine::JsonValue* modes = parsed->Find("modes");
  ASSERT_TRUE(modes && modes->isObject());
  std::vector<std::string> names;
  for (const auto& [name, value] : modes->items()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Flicking", "Tracking", "Switching", "Headshot", "Strafing"}));

  const engine::JsonValue& flicking = *modes->Find("Flicking");
  EXPECT_EQ(flicking.Find("highScore")->asInteger(), 333);
  const engine::JsonValue& sessions = *flicking.Find("sessions");
  ASSERT_EQ(sessions.size(), 2u);
  // Oldest first: the 333 session was played before the 200 one.
  EXPECT_EQ(sessions[0].Find("score")->asInteger(), 333);
  // Narrowed to float before comparing, because the accuracy is 100 × 1/3 in single precision and
  // a double would not equal the literal.
  EXPECT_EQ(static_cast<float>(sessions[0].Find("accuracy")->asNumber()), 33.333336f);
  EXPECT_EQ(sessions[1].Find("score")->asInteger(), 200);
  EXPECT_EQ(sessions[1].Find("date")->asString().size(), 11u);

  const engine::JsonValue& headshot = *modes->Find("Headshot");
  // The session was stored, but a negative score does not lower the starting value of 0.
  EXPECT_EQ(headshot.Find("highScore")->asInteger(), 0);
  // The sessions appear exactly as stored, their setups beside them (none known here).
  EXPECT_NE(r.out.find(R"("Headshot":{"highScore":0,)" + headshotHistory.substr(1, headshotHistory.size() - 2) +
                       R"(,"setups":[null]})"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(modes->Find("Tracking")->Find("sessions")->size(), 0u);

  const std::string file = outDir.path() + "/stats.json";
  RunResult toFile = Run({"--export-stats", file, "--data-dir", dataDir.path()});
  EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_TRUE(toFile.out.empty());
  // Both ways out must give the same bytes, down to the final newline.
  EXPECT_EQ(ReadFile(file), r.out);
}

TEST_F(ExportStatsTest, CsvHasAHeaderAndOneRowPerStoredSession) {
  ASSERT_NE(LoadInit(), nullptr);
  PlaySession(Gamedatamanager::TrainingMode::Flicking, 1000, 1, 3);
  PlaySession(Gamedatamanager::TrainingMode::Strafing, 200, 1, 1);
  // Read from the stored session and not from the clock, so the expected row holds even if the
  // time moves on.
  const std::string date = Gamedatamanager::LoadHistory(Gamedatamanager::TrainingMode::Strafing).sessions[0].date;
  engine::PlayerPrefs::Close();

  RunResult r = Run({"--export-stats", "--format", "csv", "--data-dir", dataDir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // The header and one row for each of the two sessions; modes that were not played add no row.
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], "mode,date,score,accuracy,cm360,horizontal_fov,dpi");
  EXPECT_EQ(lines[1].rfind("Flicking,", 0), 0u) << lines[1];
  // The three empty fields at the end are cm360, horizontal_fov and dpi, unknown for sessions
  // played this way. The date before the score is not checked in this row.
  EXPECT_NE(lines[1].find(",333,33.333336,,,"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "Strafing," + date + ",200,100,,,");
}

// The parent folder does not exist, so opening the output fails: exit code 1, unlike the 2 of a
// bad command line.
TEST_F(ExportStatsTest, UnwritableFileIsOneLineAndExitOne) {
  engine::PlayerPrefs::Close();
  RunResult r = Run({"--export-stats", dataDir.path() + "/missing-folder/stats.json", "--data-dir", dataDir.path()});
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_NE(r.err.find("missing-folder/stats.json"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// Another process holds the store so that nothing can read or write it.
class LockedStore {
 public:
  explicit LockedStore(const std::string& dataDir) {
    EXPECT_EQ(sqlite3_open((dataDir + "/prefs.sqlite3").c_str(), &_db), SQLITE_OK);
    // With exclusive locking in WAL mode the connection keeps the file to itself, and the
    // transaction is left open on purpose. The table is created first, so the insert works in a
    // folder without a store.
    EXPECT_EQ(sqlite3_exec(_db,
                           "PRAGMA journal_mode=WAL; PRAGMA locking_mode=EXCLUSIVE; "
                           "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                           "value); BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES ('Held', 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(_db);
  }
  // Closing rolls back the open transaction and frees the lock, so the "Held" row is never
  // committed.
  ~LockedStore() { sqlite3_close(_db); }
  // A copy would close the same connection twice.
  LockedStore(const LockedStore&) = delete;
  LockedStore& operator=(const LockedStore&) = delete;

 private:
  sqlite3* _db = nullptr;
};

// A store another program holds locked is read as it is: the export gives what it
// holds with a note, a session's records cannot be kept and the run says so.
TEST_F(CommandLineTest, AStoreThatCannotBeWrittenIsReadAndASessionFailsWithOneLine) {
  // Lives to the end of the test, so both the export and the session below meet the lock.
  LockedStore locked(dataDir.path());
  RunResult exported = Run({"--export-stats", "--data-dir", dataDir.path()});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_FALSE(exported.out.empty());
  // The note goes to standard error alone, which leaves the exported data on standard output fit
  // for parsing.
  ASSERT_EQ(Lines(exported.err).size(), 1u) << exported.err;
  EXPECT_EQ(exported.err.rfind("aimwell: note: Preference store ", 0), 0u) << exported.err;
  EXPECT_NE(exported.err.find("is read-only"), std::string::npos) << exported.err;
  EXPECT_NE(exported.err.find("locked"), std::string::npos) << exported.err;

  RunResult played =
      Run({"--headless", "--autoplay", "--mode", "Flicking", "--seconds", "0.5", "--data-dir", dataDir.path()});
  // Not being able to keep a session's records is a failure, while the export above succeeds with
  // a note.
  EXPECT_EQ(played.exitCode, 1);
  const std::vector<std::string> lines = Lines(played.err);
  ASSERT_FALSE(lines.empty());
  // Only the last line is checked, since the seed and store messages may come before it.
  EXPECT_EQ(lines.back().rfind("aimwell: the session's records could not be saved: ", 0), 0u) << played.err;
}

// The session's own commit fails (another program holds the write lock beyond the
// busy wait) and the save at quit, the lock gone, writes it: the run says what is
// true at its end, records saved, and exits 0.
TEST_F(CommandLineTest, RecordsSavedAtQuitAfterAFailedCommitExitZero) {
  {
    // A store with its table, so the game opens it for writing.
    ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir.path()).ok());
    engine::PlayerPrefs::SetInt("Made", 1);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
  // The game's own first commits may hold the lock for a moment when this one takes it.
  sqlite3_busy_timeout(other, 5000);
  // Started without waiting: the test has to take the lock while the session is being played,
  // between the store's opening and the commit at the end.
  const pid_t game =
      Spawn({"--headless", "--autoplay", "--mode", "Flicking", "--seconds", "0.5", "--data-dir", dataDir.path()},
            outDir.path());
  ASSERT_GT(game, 0);
  // Locked once the game has opened the store (it logs its seed first).
  for (int i = 0; i < 1000 && ReadFile(outDir / "stderr").find("seed: ") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // IMMEDIATE takes the write lock at once, without a write of its own. The busy timeout set above
  // lets it wait up to five seconds for the game's commits.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The session's commit gives up after the busy wait; then the lock goes.
  for (int i = 0; i < 2000 && ReadFile(outDir / "stderr").find("saving failed") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Frees the lock as soon as the failure is logged, so that the save at quit can go through.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  RunResult r = Finish(game, outDir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Proves that the commit did fail; without this the test could pass on a run that never met the
  // lock.
  EXPECT_NE(r.err.find("saving failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("aimwell: the session's records were saved when the game quit"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("aimwell: the session's records could not be saved"), std::string::npos) << r.err;
  ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir.path()).ok());
  // The messages are not taken on trust: the store is opened again to see that the history was
  // really written.
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("History_Flicking"));
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::DeleteAll();
}

TEST_F(CommandLineTest, ExportToAFullDeviceSaysSo) {
#ifdef _WIN32
  GTEST_SKIP() << "no /dev/full (nor /bin/sh) on Windows";
#endif
  // Run through a shell for the redirection. /dev/full accepts the open and fails writes with "no
  // space left", so the error shows up only when the records are written or flushed.
  RunResult r = testsupport::RunProgram(
      {"/bin/sh", "-c",
       std::string(AIMWELL_BINARY) + " --export-stats --data-dir '" + dataDir.path() + "' > /dev/full"},
      outDir.path());
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.err.rfind("aimwell: cannot write the records to standard output: ", 0), 0u) << r.err;
}

}  // namespace
