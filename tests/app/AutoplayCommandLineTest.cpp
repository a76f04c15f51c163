// `aimwell --headless --autoplay`, run as a separate process.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/AimwellProcess.h"
#include "engine/storage/Json.h"
#ifdef AIMWELL_SERVER_BINARY
#include "support/ServerProcess.h"
#endif

namespace {

using ProcessRun = testsupport::RunResult;

// `args` are the words of a command line (no word holds a space).
ProcessRun Aimwell(const std::string& args, const testsupport::TempDir& scratch) {
  std::vector<std::string> words;
  std::istringstream in(args);
  // Splits on whitespace, so an empty extra in Autoplay adds no word.
  for (std::string w; in >> w;) words.push_back(w);
  return testsupport::RunAimwell(words, scratch.path());
}

class AutoplayCommandLineTest : public ::testing::Test {
 protected:
  ProcessRun Autoplay(const std::string& mode, const std::string& extra, const testsupport::TempDir& data) {
    // Two simulated seconds at 120 Hz. The records go to the caller's folder, while the captured
    // output goes to the fixture's scratch folder, which the runs of a test share one after
    // another.
    return Aimwell(
        "--headless --mode " + mode + " --autoplay --seconds 2 --hz 120 --data-dir " + data.path() + " " + extra,
        scratch);
  }
  testsupport::TempDir scratch;
};

engine::JsonValue ParseLine(const std::string& out) {
  // The first newline has to be the last character, which rules out a second line.
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
  auto parsed = engine::ParseJson(out);
  EXPECT_TRUE(parsed.ok()) << out;
  // After a failed parse the empty object stops the first test at its key count, before a Find
  // result is dereferenced.
  return parsed.ok() ? parsed.value() : engine::JsonValue::Object();
}

TEST_F(AutoplayCommandLineTest, PrintsTheSessionAsOneJsonLineAndTheSameSeedRepeatsIt) {
  // A folder for each run, so the second does not start from the records of the first.
  testsupport::TempDir dataA, dataB;
  const ProcessRun a = Autoplay("Switching", "--seed 7", dataA);
  const ProcessRun b = Autoplay("Switching", "--seed 7", dataB);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  engine::JsonValue ja = ParseLine(a.out);
  engine::JsonValue jb = ParseLine(b.out);

  const char* keys[] = {"mode", "score", "kills", "shots", "hits", "accuracy", "frames", "simSeconds", "wallMs"};
  ASSERT_EQ(ja.items().size(), std::size(keys));
  // Compared by position, so the order of the keys is part of the output's contract, not just
  // their presence.
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(ja.items()[i].first, keys[i]);
  EXPECT_EQ(ja.Find("mode")->asString(), "Switching");
  EXPECT_TRUE(ja.Find("accuracy")->isNumber());
  // 2 × 120 = 240, with one frame of tolerance for where the countdown ends.
  EXPECT_NEAR(static_cast<double>(ja.Find("frames")->asInteger()), 240.0, 1.0);  // 2 s at 120 Hz
  EXPECT_GT(ja.Find("shots")->asInteger(), 0);
  EXPECT_EQ(a.err.find("seed:"), std::string::npos) << "a given seed is not printed";

  // The repeat covers the session's numbers; wallMs is left out because real time differs from run
  // to run.
  for (const char* k : {"score", "kills", "shots", "hits", "accuracy", "frames", "simSeconds"})
    EXPECT_EQ(ja.Find(k)->asNumber(), jb.Find(k)->asNumber()) << k;
}

TEST_F(AutoplayCommandLineTest, StoresTheRecordsThatExportStatsShows) {
  testsupport::TempDir data;
  const ProcessRun play = Autoplay("Flicking", "--seed 3", data);
  ASSERT_EQ(play.exitCode, 0) << play.err;
  // Taken from the run's own output, then looked up in the store through a second process, so
  // printing and saving must agree.
  const std::int64_t score = ParseLine(play.out).Find("score")->asInteger();

  const ProcessRun stats = Aimwell("--export-stats --data-dir " + data.path(), scratch);
  ASSERT_EQ(stats.exitCode, 0) << stats.err;
  auto parsed = engine::ParseJson(stats.out);
  ASSERT_TRUE(parsed.ok()) << stats.out;
  const engine::JsonValue* flicking = parsed.value().Find("modes")->Find("Flicking");
  ASSERT_NE(flicking, nullptr);
  const engine::JsonValue* sessions = flicking->Find("sessions");
  // The folder was new, so this run's session is the only one and its score is also the high
  // score.
  ASSERT_EQ(sessions->size(), 1u);
  EXPECT_EQ((*sessions)[0].Find("score")->asInteger(), score);
  EXPECT_EQ(flicking->Find("highScore")->asInteger(), score);
}

TEST_F(AutoplayCommandLineTest, ARandomSeedIsPrinted) {
  testsupport::TempDir data;
  const ProcessRun r = Autoplay("Tracking", "", data);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // rfind from position 0 matches only at the start: the seed line has to come first on standard
  // error.
  EXPECT_EQ(r.err.rfind("seed: ", 0), 0u) << r.err;
}

TEST_F(AutoplayCommandLineTest, AnUnknownModeIsAnError) {
  testsupport::TempDir data;
  const ProcessRun r = Autoplay("Sniping", "--seed 1", data);
  // A usage error: exit code 2, nothing on standard output and exactly this text on standard
  // error.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err, "aimwell: unknown mode 'Sniping' (valid: Flicking, Tracking, Switching, Headshot, Strafing)\n");
}

// The online server runs on Linux only (a Windows build has no server to start).
#ifdef AIMWELL_SERVER_BINARY
TEST_F(AutoplayCommandLineTest, TheUploadAtTheEndOfARunIsAnsweredAndItsFlagStoredBeforeTheRunEnds) {
  testsupport::ServerProcess server;
  ASSERT_FALSE(server.url().empty());
  testsupport::TempDir data;
  // Every call uses the same data folder and server, so records add up from mode to mode. The
  // fixed seed makes a second Strafing run score the same as the first.
  auto play = [&](const std::string& mode) {
    return Aimwell("--headless --mode " + mode + " --autoplay --seconds 4 --seed 2 --server " + server.url() +
                       " --data-dir " + data.path(),
                   scratch);
  };
  for (const char* mode : {"Flicking", "Tracking", "Switching", "Headshot"}) {
    const ProcessRun r = play(mode);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Checked after each of the four modes: a set that is still incomplete must not start an
    // upload.
    EXPECT_EQ(r.err.find("Leaderboard:"), std::string::npos) << "nothing is uploaded before every mode: " << r.err;
  }
  // The fifth mode completes the set: the combined score goes up in this run.
  const ProcessRun fifth = play("Strafing");
  ASSERT_EQ(fifth.exitCode, 0) << fifth.err;
  EXPECT_NE(fifth.err.find("Leaderboard: Attempting to submit score..."), std::string::npos) << fifth.err;
  // The server was started for this test and has no other player, so the upload takes first place.
  EXPECT_NE(fifth.err.find("Leaderboard: Success! Rank: 1"), std::string::npos) << fifth.err;

  // The same session again sets no new high score, and the flag of the answer was kept.
  const ProcessRun again = play("Strafing");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.err.find("Leaderboard: No update needed. Score is already synced and no new high score."),
            std::string::npos)
      << again.err;
  // The message above could appear beside an upload; this rules out that one was tried as well.
  EXPECT_EQ(again.err.find("Leaderboard: Attempting"), std::string::npos) << again.err;
}
#endif

}  // namespace
