// The windowed `aimwell` run as a separate process, on the offscreen video driver:
// fixed frame counts with a screenshot, the simulated player in the window, and the
// one-line refusal when there is no display.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Screenshot.h"

namespace {
namespace fs = std::filesystem;

// Starts the game binary as a child process, waits for it, and judges it by its exit code, its two
// output streams and the PNG it writes. SetUp gives each test a temporary directory that holds the
// child's data, captured output and screenshots, and TearDown deletes it. Run builds the arguments
// and environment, spawns the child and reads the output files back into a RunResult, so the
// strings stay usable after the files are gone.
struct RunResult {
  int exitCode = -1;  // -1: did not exit normally
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/aimwell-window-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game with `env` (NAME=value, or NAME alone to remove it) over this
  // process's environment. Sanitized builds keep Mesa's known leak out of the code.
  RunResult Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);
    // These defaults go in before the loop below, so an entry in env can replace or remove them.
    vars.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    vars.emplace_back("SDL_AUDIODRIVER=dummy");
    vars.emplace_back("XDG_RUNTIME_DIR=" + dir.string());
    for (const std::string& change : env) {
      const std::string name = change.substr(0, change.find('='));
      // The '=' in the comparison keeps the match to the whole name: removing DISPLAY leaves
      // WAYLAND_DISPLAY alone. "SDL_VIDEODRIVER=offscreen" drops the inherited value and is then
      // added, while a bare "DISPLAY" is only dropped.
      std::erase_if(vars, [&](const std::string& v) { return v.rfind(name + "=", 0) == 0; });
      if (change.find('=') != std::string::npos) vars.push_back(change);
    }
    args.insert(args.begin(), AIMWELL_BINARY);
    args.insert(args.end(), {"--data-dir", (dir / "data").string()});
    // Both arrays point into the strings of args and vars and end in a null pointer, as
    // posix_spawn requires. Neither vector may change from here until the spawn, or the pointers
    // would dangle.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    // The child writes to files and not pipes, so it cannot block on a full pipe while this
    // process sits in waitpid.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    RunResult r;
    int status = 0;
    // status is read only after waitpid has returned this child. A failed spawn or a child killed
    // by a signal keeps the exit code at -1.
    if (rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = ReadFile(dir / "stdout");
    r.err = ReadFile(dir / "stderr");
    return r;
  }

  // Distinct colours in a picture: a blank or failed frame has one.
  static std::size_t Colours(const engine::Sprite& png) {
    std::set<std::uint32_t> seen;
    // Looks at every 97th pixel, four bytes each. A row of 1280 pixels is 13 steps and 19 pixels
    // over, so the sampled columns shift from row to row; a 1280x720 picture gives about 9,500
    // samples.
    for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4 * 97)
      seen.insert(static_cast<std::uint32_t>(png.rgba[i]) << 16 | static_cast<std::uint32_t>(png.rgba[i + 1]) << 8 |
                  png.rgba[i + 2]);
    return seen.size();
  }

  fs::path dir;
};

TEST_F(WindowRunTest, FramesWithScreenshotWritesTheWindowAndExits) {
  const std::string shot = (dir / "game.png").string();
  RunResult r = Run({"--mode", "Flicking", "--frames", "5", "--screenshot", shot}, {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto png = engine::ReadPng(shot);
  ASSERT_TRUE(png.ok()) << png.error();
  EXPECT_EQ(png->width, 1280);
  EXPECT_EQ(png->height, 720);
  EXPECT_GT(Colours(png.value()), 3u) << "the arena is drawn, not a cleared window";
}

TEST_F(WindowRunTest, FramesAloneRunsAndExits) {
  RunResult r = Run({"--frames", "3"}, {"SDL_VIDEODRIVER=offscreen"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // SetUp creates only the parent directory, so a "data" entry must come from the child.
  EXPECT_TRUE(fs::exists(dir / "data")) << "the store was opened and saved";
}

TEST_F(WindowRunTest, AutoplayInTheWindowPlaysTheSessionAndShootsTheResults) {
  const std::string shot = (dir / "results.png").string();
  RunResult r = Run(
      {"--autoplay", "--mode", "Flicking", "--seconds", "1", "--seed", "5", "--fps-cap", "120", "--screenshot", shot},
      {"SDL_VIDEODRIVER=offscreen"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"mode\":\"Flicking\",", 0), 0u) << r.out;
  EXPECT_TRUE(engine::ReadPng(shot).ok());
}

TEST_F(WindowRunTest, NoDisplayIsOneLineAndExitCode2) {
  // Names without '=' are removed, which leaves SDL no forced video driver and no display server
  // to find.
  RunResult r = Run({"--frames", "1"}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(r.exitCode, 2);
  const std::string prefix = "aimwell: no display available (use --headless, or SDL_VIDEODRIVER=offscreen); ";
  const auto at = r.err.find(prefix);
  ASSERT_NE(at, std::string::npos) << r.err;
  // The first newline after the prefix must be the last character of stderr. Without any newline
  // find returns npos, which fails too. Other output may come before the prefix.
  EXPECT_EQ(r.err.find('\n', at), r.err.size() - 1) << "one line, the last: " << r.err;
  // The extra 1 is the closing newline, so at least one character of reason must stand between
  // prefix and newline.
  EXPECT_GT(r.err.size() - at, prefix.size() + 1) << "SDL's reason follows";
}

TEST_F(WindowRunTest, UnknownModeIsRefused) {
  RunResult r = Run({"--mode", "Sniping", "--frames", "1"}, {"SDL_VIDEODRIVER=offscreen"});
  // A missing display also exits with 2; the offscreen driver and the message check below make
  // sure it is the mode that was refused.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown mode 'Sniping'"), std::string::npos) << r.err;
}

}  // namespace
