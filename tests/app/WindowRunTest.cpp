// The windowed `aimwell` run as a separate process, on the offscreen video driver:
// fixed frame counts with a screenshot, the simulated player in the window, and the
// one-line refusal when there is no display.

#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AimwellProcess.h"
#include "engine/render/Screenshot.h"
#include "engine/services/DesktopAds.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
namespace fs = std::filesystem;

using testsupport::RunResult;

class WindowRunTest : public ::testing::Test {
 protected:
  // Runs the game with `env` (NAME=value, or NAME alone to remove it) over this
  // process's environment. Sanitized builds keep Mesa's known leak out of the code.
  RunResult Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> vars{"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
                                  "XDG_RUNTIME_DIR=" + dir.string()};
    vars.insert(vars.end(), env.begin(), env.end());
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    return testsupport::RunAimwell(std::move(args), dir.string(), vars);
  }

  // A data folder whose player has answered the ads' consent form already, so the
  // first frames show the scene and not the form.
  void ConsentAnswered() {
    fs::create_directories(dir / "data");
    engine::PlayerPrefs::Open((dir / "data").string());
    engine::PlayerPrefs::SetString(engine::CONSENT_ANSWER_KEY, engine::CONSENT_DONT_ALLOW);
    engine::PlayerPrefs::Close();
  }

  // Distinct colours in a picture: a blank or failed frame has one.
  static std::size_t Colours(const engine::Sprite& png) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4 * 97)
      seen.insert(static_cast<std::uint32_t>(png.rgba[i]) << 16 | static_cast<std::uint32_t>(png.rgba[i + 1]) << 8 |
                  png.rgba[i + 2]);
    return seen.size();
  }

  testsupport::TempDir scratch;
  fs::path dir = scratch.path();
};

TEST_F(WindowRunTest, FramesWithScreenshotWritesTheWindowAndExits) {
  const std::string shot = (dir / "game.png").string();
  RunResult r = Run({"--mode", "Flicking", "--frames", "5", "--screenshot", shot}, {testsupport::HIDDEN_VIDEO_DRIVER});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto png = engine::ReadPng(shot);
  ASSERT_TRUE(png.ok()) << png.error();
  EXPECT_EQ(png->width, 1280);
  EXPECT_EQ(png->height, 720);
  EXPECT_GT(Colours(png.value()), 3u) << "the arena is drawn, not a cleared window";
}

TEST_F(WindowRunTest, SceneAtAFixedStepAndAChosenSize) {
  // Frame 1 runs "Init" and loads the scene at its end; frame 2 is the screen's first:
  // the red ball 400 units right of the centre on the dark backdrop.
  ConsentAnswered();
  const std::string shot = (dir / "eye.png").string();
  RunResult r = Run({"--scene", "EyeTraining", "--screenshot", shot, "--frames", "2", "--hz", "60"},
                    {testsupport::HIDDEN_VIDEO_DRIVER});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto png = engine::ReadPng(shot);
  ASSERT_TRUE(png.ok()) << png.error();
  const engine::Sprite& p = png.value();
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  auto pixel = [&p](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + x) * 4u;
    return std::array<int, 3>{p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
  };
  EXPECT_EQ(pixel(640 + 267, 360), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixel(640, 360), (std::array<int, 3>{0x12, 0x17, 0x22}));

  const std::string small = (dir / "small.png").string();
  RunResult sized = Run({"--scene", "EyeTraining", "--screenshot", small, "--frames", "2", "--size", "1200x540"},
                        {testsupport::HIDDEN_VIDEO_DRIVER});
  ASSERT_EQ(sized.exitCode, 0) << sized.err;
  auto smallPng = engine::ReadPng(small);
  ASSERT_TRUE(smallPng.ok()) << smallPng.error();
  EXPECT_EQ(smallPng->width, 1200);
  EXPECT_EQ(smallPng->height, 540);
}

TEST_F(WindowRunTest, FramesAloneRunsAndExits) {
  RunResult r = Run({"--frames", "3"}, {testsupport::HIDDEN_VIDEO_DRIVER});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir / "data")) << "the store was opened and saved";
}

// --seconds without --autoplay sets the length of the session the player starts: the
// HUD's timer shows it before the start. The timer area of the same frame is the same
// for the default and for "--seconds 60", and differs for "--seconds 7".
TEST_F(WindowRunTest, SecondsSetsTheSessionLengthOfAPlayersWindowRun) {
  auto timerArea = [this](const std::string& name, std::vector<std::string> extra) {
    const std::string shot = (dir / name).string();
    std::vector<std::string> args{"--mode",   "Flicking", "--seed",       "3", "--hz", "60",
                                  "--frames", "4",        "--screenshot", shot};
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = Run(args, {testsupport::HIDDEN_VIDEO_DRIVER});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::uint8_t> area;
    auto png = engine::ReadPng(shot);
    if (!png.ok()) {
      ADD_FAILURE() << png.error();
      return area;
    }
    // The top centre of the 1280 x 720 window, where the timer stands.
    for (int y = 0; y < 90; ++y)
      for (int x = 540; x < 740; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(png->width) + x) * 4u;
        area.insert(area.end(), png->rgba.begin() + static_cast<std::ptrdiff_t>(i),
                    png->rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
      }
    return area;
  };
  const std::vector<std::uint8_t> byDefault = timerArea("default.png", {});
  const std::vector<std::uint8_t> sixty = timerArea("sixty.png", {"--seconds", "60"});
  const std::vector<std::uint8_t> seven = timerArea("seven.png", {"--seconds", "7"});
  ASSERT_FALSE(byDefault.empty());
  EXPECT_EQ(byDefault, sixty);
  EXPECT_NE(seven, sixty) << "the timer shows 7, not 60";
}

TEST_F(WindowRunTest, AutoplayInTheWindowPlaysTheSessionAndShootsTheResults) {
  const std::string shot = (dir / "results.png").string();
  RunResult r = Run(
      {"--autoplay", "--mode", "Flicking", "--seconds", "1", "--seed", "5", "--fps-cap", "120", "--screenshot", shot},
      {testsupport::HIDDEN_VIDEO_DRIVER});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"mode\":\"Flicking\",", 0), 0u) << r.out;
  EXPECT_TRUE(engine::ReadPng(shot).ok());
}

// The player leaves the results screen by closing the window (the quit event, as the
// main menu's Quit sends): the run ends cleanly and the session just played is in the
// store, high score and history.
TEST_F(WindowRunTest, QuittingAtTheResultsEndsCleanlyWithTheSessionStored) {
  const std::string data = (dir / "data").string();
  const pid_t pid = testsupport::SpawnAimwell(
      {"--autoplay", "--mode", "Flicking", "--seconds", "1", "--seed", "5", "--fps-cap", "120", "--data-dir", data},
      dir.string(), {testsupport::HIDDEN_VIDEO_DRIVER, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(pid, 0);
  // The session's summary line is printed when the results open; the window stays.
  std::string out;
  for (int i = 0; i < 600 && out.find('\n') == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    out = testsupport::ReadFile((dir / "stdout").string());
  }
  ASSERT_NE(out.find("{\"mode\":\"Flicking\","), std::string::npos) << out;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(testsupport::CloseProgramWindow(pid));
  RunResult quit = testsupport::FinishProgram(pid, dir.string());
  EXPECT_EQ(quit.exitCode, 0) << quit.err;

  RunResult stats = Run({"--export-stats"});
  ASSERT_EQ(stats.exitCode, 0) << stats.err;
  // The score of the summary line, as the store must hold it.
  const std::size_t at = out.find("\"score\":") + 8;
  const std::string score = out.substr(at, out.find(',', at) - at);
  const std::string stored = "\"Flicking\":{\"highScore\":" + score + ",\"sessions\":[{\"score\":" + score + ",";
  EXPECT_NE(stats.out.find(stored), std::string::npos) << stored << "\n" << stats.out;
}

TEST_F(WindowRunTest, NoDisplayIsOneLineAndExitCode2) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows always has its own video driver: there is no display to take away";
#endif
  RunResult r = Run({"--frames", "1"}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(r.exitCode, 2);
  const std::string prefix = "aimwell: no display available (use --headless, or SDL_VIDEODRIVER=offscreen); ";
  const auto at = r.err.find(prefix);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n', at), r.err.size() - 1) << "one line, the last: " << r.err;
  EXPECT_GT(r.err.size() - at, prefix.size() + 1) << "SDL's reason follows";
}

// Files the run cannot write are run-time failures: one line naming the file, exit 1.
// A screenshot's file is checked before anything is played, so no session is recorded.
TEST_F(WindowRunTest, UnwritableOutputFilesFailTheRunWithOneLineAndExitCode1) {
#ifdef _WIN32
  GTEST_SKIP() << "needs /dev/full, which Windows does not have";
#endif
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* line;  // the start of the last line on stderr
  };
  const std::string missing = (dir / "no-such-folder" / "out").string();
  const Case cases[] = {
      {"FrameLogOnAFullDevice",
       {"--scene", "EyeTraining", "--frames", "3", "--size", "320x180", "--frame-log", "/dev/full"},
       "aimwell: cannot write the frame log /dev/full: No space left on device"},
      {"FrameLogInAMissingFolder",
       {"--scene", "EyeTraining", "--frames", "3", "--size", "320x180", "--frame-log", missing},
       "aimwell: cannot write the frame log "},
      {"ScreenshotInAMissingFolder",
       {"--autoplay", "--mode", "Flicking", "--seconds", "1", "--screenshot", missing + ".png"},
       "aimwell: cannot write the screenshot "},
      {"ScreenshotOverAFolder",
       {"--autoplay", "--mode", "Flicking", "--seconds", "1", "--screenshot", dir.string()},
       "aimwell: cannot write the screenshot "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = Run(c.args, {"SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::vector<std::string> lines = testsupport::Lines(r.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << r.err;
    std::size_t mentions = 0;
    for (const std::string& line : lines) mentions += line.rfind("aimwell: cannot write", 0) == 0 ? 1 : 0;
    EXPECT_EQ(mentions, 1u) << "reported once: " << r.err;
    // Nothing was played for an unusable screenshot.
    if (std::string(c.name).rfind("Screenshot", 0) == 0) {
      ASSERT_TRUE(engine::PlayerPrefs::Open((dir / "data").string()).ok());
      EXPECT_FALSE(engine::PlayerPrefs::HasKey("History_Flicking"));
      engine::PlayerPrefs::Close();
      engine::PlayerPrefs::DeleteAll();
    }
  }
}

TEST_F(WindowRunTest, UnknownModeIsRefused) {
  RunResult r = Run({"--mode", "Sniping", "--frames", "1"}, {testsupport::HIDDEN_VIDEO_DRIVER});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown mode 'Sniping'"), std::string::npos) << r.err;
}

}  // namespace
