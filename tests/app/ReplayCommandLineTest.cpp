// `aimwell --replay`, `--export-session` and the all-time export, run as separate
// processes: a played session replays headless to the same result, from its number
// and from the file it was exported to (another data folder: a coach's machine); a
// bad file or number is one clear line and exit 1; the exports carry every session.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AimwellProcess.h"
#include "engine/storage/Json.h"

namespace {

using testsupport::RunResult;

// Each test plays real sessions into one data folder through separate runs of the program, then
// replays or exports them in later runs, so the only thing the runs share is what was written to
// disk. The fixture is built anew for each test, so session numbers start at 1 again.
class ReplayCommandLineTest : public ::testing::Test {
 protected:
  // Splits on whitespace with no quoting, so an argument or folder path holding a space would
  // arrive as several words.
  RunResult Aimwell(const std::string& args) {
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string w; in >> w;) words.push_back(w);
    return testsupport::RunAimwell(words, scratch.path());
  }
  // The fixed seed and step make the session repeatable. A failed ASSERT here returns from this
  // helper only, and the calling test carries on.
  void Play(const std::string& mode) {
    RunResult r =
        Aimwell("--headless --mode " + mode + " --autoplay --seconds 2 --hz 120 --seed 5 --data-dir " + data.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  // Uses EXPECT because ASSERT needs a function returning void; bad JSON is recorded as a failure
  // and an empty object is returned.
  static engine::JsonValue Json(const std::string& out) {
    auto parsed = engine::ParseJson(out);
    EXPECT_TRUE(parsed.ok()) << out;
    return parsed.ok() ? parsed.value() : engine::JsonValue::Object();
  }
  // Counts newline characters, so an unfinished last line is not counted: "a\nb" gives 1.
  static std::size_t Lines(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
  }

  // Nothing is ever played into `coach`, so a replay there has only the exported file to work
  // from.
  testsupport::TempDir scratch, data, coach;
};

TEST_F(ReplayCommandLineTest, ASessionReplaysFromItsNumberAndFromItsExportedFileOnAnotherMachine) {
  Play("Strafing");
  RunResult stored = Aimwell("--replay 1 --headless --data-dir " + data.path());
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  engine::JsonValue j = Json(stored.out);
  EXPECT_EQ(j.Find("mode")->asString(), "Strafing");
  EXPECT_TRUE(j.Find("matched")->asBool());
  EXPECT_EQ(engine::WriteJson(*j.Find("result")), engine::WriteJson(*j.Find("recorded")));
  // Two seconds at 120 Hz is about 240 steps, so a replay that stopped early would fall short.
  EXPECT_GT(j.Find("frames")->asInteger(), 200);

  const std::string file = scratch.path() + "/session.aimwell-replay";
  RunResult exported = Aimwell("--export-session 1 " + file + " --data-dir " + data.path());
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  RunResult fromFile = Aimwell("--replay " + file + " --headless --data-dir " + coach.path());
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  EXPECT_EQ(fromFile.out, stored.out);
}

TEST_F(ReplayCommandLineTest, ABadFileOrAMissingSessionIsOneLineAndExitOne) {
  Play("Flicking");
  const std::string bad = scratch.path() + "/bad.aimwell-replay";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // program reads it.
  std::ofstream(bad) << "AIMWREPL and then nonsense";
  struct Case {
    std::string args;
    std::string says;
  };
  // The last case names session 1, which exists, so only the output path can fail.
  for (const Case& c : {Case{"--replay " + bad + " --headless", "not a usable replay"},
                        Case{"--replay " + scratch.path() + "/none --headless", "cannot replay"},
                        Case{"--replay 99 --headless", "no session 99"},
                        Case{"--export-session 99 " + scratch.path() + "/out", "no session 99"},
                        Case{"--export-session 1 " + scratch.path() + "/no-folder/out", "cannot write"}}) {
    RunResult r = Aimwell(c.args + " --data-dir " + data.path());
    EXPECT_EQ(r.exitCode, 1) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
  // No --data-dir is appended here, since it could be taken for the missing value.
  for (const char* args : {"--export-session 1", "--export-session", "--export-session x y", "--replay"}) {
    RunResult r = Aimwell(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_EQ(Lines(r.err), 1u) << args << ": " << r.err;
  }
}

TEST_F(ReplayCommandLineTest, TheExportsCarryEverySessionEverPlayed) {
  // Eleven is one more than the ten sessions the per-mode list keeps, so the all-time list must
  // hold what that list drops: 11 + 1 = 12.
  for (int i = 0; i < 11; ++i) Play("Switching");
  Play("Headshot");
  RunResult json = Aimwell("--export-stats --data-dir " + data.path());
  ASSERT_EQ(json.exitCode, 0) << json.err;
  engine::JsonValue j = Json(json.out);
  EXPECT_EQ(j.Find("modes")->Find("Switching")->Find("sessions")->size(), 10u);  // as ever
  const engine::JsonValue* all = j.Find("allTime");
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->size(), 12u);
  EXPECT_EQ((*all)[11].Find("mode")->asString(), "Headshot");
  EXPECT_EQ((*all)[0].Find("id")->asInteger(), 1);
  EXPECT_TRUE((*all)[0].Find("breakdown")->Find("shots")->isNumber());

  RunResult csv = Aimwell("--export-stats --format all-time-csv --data-dir " + data.path());
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  // One header line and twelve sessions.
  EXPECT_EQ(Lines(csv.out), 13u);
  EXPECT_EQ(csv.out.rfind("id,mode,date,ended_at,score,accuracy,", 0), 0u);
  // The leading newline ties 12 to the start of a row.
  EXPECT_NE(csv.out.find("\n12,Headshot,"), std::string::npos) << csv.out;
}

}  // namespace
