// The executable's log (levels, line form, the file in the state folder), its options
// in both spellings, and where it finds its assets, run as a separate process.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/AimwellProcess.h"

namespace {

using testsupport::Lines;
using testsupport::ReadFile;
using testsupport::RunResult;

class LogAndAssetsTest : public ::testing::Test {
 protected:
  // A one-frame headless run with its own data and state folders; `env` over them.
  RunResult Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    env.insert(env.begin(), {"XDG_STATE_HOME=" + state.path(), "AIMWELL_ASSET_DIR", "AIMWELL_LOG", "AIMWELL_SERVER"});
    return testsupport::RunAimwell(std::move(args), outDir.path(), env);
  }
  std::vector<std::string> OneFrame() { return {"--headless", "--frames", "1", "--data-dir", dataDir.path()}; }
  std::string LogFile() const { return state.path() + "/aimwell/aimwell.log"; }

  testsupport::TempDir outDir;
  testsupport::TempDir dataDir;
  testsupport::TempDir state;
};

// Where the build tree's `aimwell` finds its assets, as the running system spells it:
// on Linux the installed layout's data folder beside its bin folder; on Windows a
// folder beside the executable, as in the zip (the test programs share its folder,
// whose path under Wine has a drive the build's own path has not).
std::string InPlaceAssets() {
#ifdef _WIN32
  return testsupport::GenericPath(std::filesystem::path(testsupport::ThisProgram()).parent_path().string() + "/assets");
#else
  return testsupport::GenericPath(std::string(AIMWELL_BINARY_DIR) + "/" + AIMWELL_RELATIVE_DATA_DIR);
#endif
}

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

TEST_F(LogAndAssetsTest, LinesGoToStderrAndTheStateFolderWithTimeLevelAndThread) {
  RunResult r = Run(OneFrame());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> file = Lines(ReadFile(LogFile()));
  ASSERT_FALSE(file.empty()) << "no log at " << LogFile();
  const std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[(debug|info|warning|error)\] \[[^\]]+\] .+)");
  for (const std::string& line : file) EXPECT_TRUE(std::regex_match(line, form)) << line;
  // An offline start is said once, as information, and the message is not reworded.
  EXPECT_EQ(CountContaining(file, "[info] [main] offline: no server configured"), 1) << ReadFile(LogFile());
  EXPECT_EQ(CountContaining(file, "[error]"), 0) << ReadFile(LogFile());
  // stderr carries the same lines (the seed line of a run is not a log line).
  for (const std::string& line : file) EXPECT_NE(r.err.find(line), std::string::npos) << line;
  // A second run appends to the same file.
  ASSERT_EQ(Run(OneFrame()).exitCode, 0);
  EXPECT_EQ(CountContaining(Lines(ReadFile(LogFile())), "offline: no server configured"), 2);
}

TEST_F(LogAndAssetsTest, LevelComesFromTheOptionThenTheEnvironment) {
  struct Case {
    std::vector<std::string> extraArgs;
    std::string env;  // AIMWELL_LOG=..., or empty
    bool infoShown;
    bool debugShown;
  };
  const std::vector<Case> cases = {
      {{}, "", true, false},
      {{"--log-level", "warning"}, "", false, false},
      {{"--log-level=debug"}, "", true, true},
      {{}, "AIMWELL_LOG=debug", true, true},
      {{}, "AIMWELL_LOG=ERROR", false, false},
      {{"--log-level", "info"}, "AIMWELL_LOG=error", true, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = OneFrame();
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    RunResult r = Run(args, c.env.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.env});
    const std::string what = c.env + (c.extraArgs.empty() ? "" : " " + c.extraArgs[0]);
    ASSERT_EQ(r.exitCode, 0) << what << ": " << r.err;
    EXPECT_EQ(r.err.find("[info]") != std::string::npos, c.infoShown) << what << ": " << r.err;
    EXPECT_EQ(r.err.find("[debug]") != std::string::npos, c.debugShown) << what << ": " << r.err;
  }
  // A bad level in the environment is said and the run goes on at info; a bad option is
  // a bad command line.
  RunResult badEnv = Run(OneFrame(), {"AIMWELL_LOG=loud"});
  EXPECT_EQ(badEnv.exitCode, 0);
  EXPECT_NE(badEnv.err.find("[warning] [main] AIMWELL_LOG must be debug, info, warning or error"), std::string::npos)
      << badEnv.err;
  EXPECT_NE(badEnv.err.find("offline: no server configured"), std::string::npos) << badEnv.err;
  RunResult badOption = Run({"--log-level", "loud"});
  EXPECT_EQ(badOption.exitCode, 2);
  EXPECT_EQ(Lines(badOption.err).size(), 1u) << badOption.err;
}

TEST_F(LogAndAssetsTest, HelpPrintsWhereTheLogIs) {
  RunResult r = Run({"--help"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Log file: " + LogFile() + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--log-level LEVEL"), std::string::npos) << r.out;
  // Asking for help writes no log.
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(LogAndAssetsTest, OptionsTakeTheirValueAfterASpaceOrAnEqualsSign) {
  RunResult joined = Run({"--headless", "--frames=1", "--mode=flicking", "--data-dir=" + dataDir.path(), "--hz=30"});
  EXPECT_EQ(joined.exitCode, 0) << joined.err;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> bad = {
      {{"--headless=yes"}, "aimwell: --headless takes no value"},
      {{"--frames=", "--headless"}, "aimwell: --frames takes a whole number 0 or above"},
      {{"--mode=Sniping"}, "aimwell: unknown mode 'Sniping'"},
      {{"--bogus=1"}, "aimwell: unknown option '--bogus'"},
  };
  for (const Case& c : bad) {
    RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
  }
}

// A run that draws keeps Mesa's few allocations past its context's end, which the leak
// checker cannot be told to ignore by name (headless runs keep the leak check).
const char* const MESA_KEEPS_MEMORY = "ASAN_OPTIONS=detect_leaks=0";

TEST_F(LogAndAssetsTest, AssetsAreFoundBesideTheExecutableOrWhereTheEnvironmentSays) {
  // The build tree runs in place: its assets sit where an installed game's are.
  RunResult inPlace = Run(OneFrame(), {"AIMWELL_LOG=debug"});
  ASSERT_EQ(inPlace.exitCode, 0) << inPlace.err;
  EXPECT_NE(inPlace.err.find("[debug] [main] assets: " + InPlaceAssets() + "\n"), std::string::npos) << inPlace.err;

  // AIMWELL_ASSET_DIR wins; text is drawn from its fonts.
  testsupport::TempDir assets;
  std::filesystem::copy(std::string(AIMWELL_SOURCE_DIR) + "/assets", assets.path(),
                        std::filesystem::copy_options::recursive);
  RunResult overridden =
      Run({"--screenshot", outDir / "shot.png", "--frames", "2", "--data-dir", dataDir.path(), "--size", "320x180"},
          {"AIMWELL_LOG=debug", "AIMWELL_ASSET_DIR=" + assets.path(), MESA_KEEPS_MEMORY});
  ASSERT_EQ(overridden.exitCode, 0) << overridden.err;
  EXPECT_NE(overridden.err.find("assets: " + assets.path() + "\n"), std::string::npos) << overridden.err;
  EXPECT_EQ(overridden.err.find("[error]"), std::string::npos) << overridden.err;

  // Fonts are never taken from the system: with no assets, the run says so and goes on.
  std::filesystem::remove_all(assets / "fonts");
  RunResult noFonts =
      Run({"--screenshot", outDir / "shot2.png", "--frames", "2", "--data-dir", dataDir.path(), "--size", "320x180"},
          {"AIMWELL_ASSET_DIR=" + assets.path(), MESA_KEEPS_MEMORY});
  EXPECT_EQ(noFonts.exitCode, 0) << noFonts.err;
  EXPECT_NE(noFonts.err.find("[error] [main] No font could be loaded"), std::string::npos) << noFonts.err;
}

TEST_F(LogAndAssetsTest, ManualPageComesFromTheOptionTable) {
  RunResult r = Run({"--man"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind(".TH AIMWELL 6 ", 0), 0u) << r.out.substr(0, 80);
  RunResult help = Run({"--help"});
  // Every option the help lists is in the manual, hyphens escaped for roff.
  for (const std::string& line : Lines(help.out)) {
    if (line.rfind("  --", 0) != 0) continue;
    const std::string name = line.substr(2, line.find(' ', 2) - 2);
    std::string escaped;
    for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(r.out.find("\\fB" + escaped + "\\fR"), std::string::npos) << name;
  }
  EXPECT_EQ(r.out.find("\\fB\\-\\-man\\fR"), std::string::npos) << "the hidden --man is not listed";
}

}  // namespace
